// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What assistive technologies (a screen reader) are told about a window beyond its controls:
// every owner-drawn button is a push button named by its tool tip, with its pressed state.

#include <string>

#include "platform/GdiTypes.h"
#include "platform/WinTypes.h"

// Names control c for a screen reader (a button's name is its tool tip).
void SetAccessibleName(CWnd* c, const std::string& name);

// Names the part rc (client coordinates) of top-level window w that shows a picture: the
// screen reader reads the name. One such part per window; an empty name says none is shown.
void SetAccessibleArea(CWnd* w, const RECT& rc, const std::string& name);

// Marks control c as the current one of its group, or as another of that group: told as the
// checked state of a checkable button.
void SetAccessibleCurrent(CWnd* c, bool current);
