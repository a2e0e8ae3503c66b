// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window system in one include: window objects, menus, input state, dialogs, the message loop
// and message boxes.

#include "platform/Dialog.h"
#include "platform/Input.h"
#include "platform/Menu.h"
#include "platform/MessageBox.h"
#include "platform/MessageLoop.h"
#include "platform/Wnd.h"
