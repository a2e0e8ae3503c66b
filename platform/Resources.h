// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The shapes of the program's resources, and where the layer finds them. The data lives in
// resources/, which installs its look-ups at start.

#include <functional>
#include <string>
#include <vector>

#include "platform/WinTypes.h"

// Window styles of a dialog template.
enum : unsigned {
    DS_MODALFRAME = 0x80,
    DS_CENTER = 0x0800,
    DS_SETFONT = 0x40,
    WS_POPUP = 0x80000000u,
    WS_VISIBLE = 0x10000000u,
    WS_CAPTION = 0x00C00000u,
    WS_SYSMENU = 0x00080000u,
    WS_THICKFRAME = 0x00040000u,
    WS_MINIMIZEBOX = 0x00020000u,
    WS_MAXIMIZEBOX = 0x00010000u,
    WS_EX_APPWINDOW = 0x00040000u,
    WS_TABSTOP = 0x00010000u,
};

enum class ControlKind { OwnerDrawButton, PushButton, DefPushButton, StaticText, Icon };

// Static text alignment.
enum : unsigned { SS_LEFT = 0, SS_CENTER = 1, SS_CENTERIMAGE = 0x200, SS_NOPREFIX = 0x80 };

struct DialogControl {
    int id = -1; // -1: no id
    ControlKind kind = ControlKind::StaticText;
    std::string text;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    unsigned style = 0;
};

struct DialogTemplate {
    int cx = 0, cy = 0; // client size in dialog units
    std::string fontName;
    int pointSize = 8;
    unsigned style = 0;
    unsigned exStyle = 0;
    std::string caption;
    std::vector<DialogControl> controls;
};

// One accelerator: a virtual key with modifiers sending a command.
enum : unsigned { FVIRTKEY = 1, FSHIFT = 4, FCONTROL = 8, FALT = 16 };
struct AccelEntry {
    unsigned fVirt = 0;
    unsigned key = 0;
    UINT cmd = 0;
};

// A small paletted picture (button bitmaps, the icon): one palette index per pixel, rows top-down.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> palette;
    std::vector<BYTE> indices;
};

struct ResourceTables {
    std::function<const DialogTemplate*(int id)> dialog;
    std::function<const std::vector<AccelEntry>*(int id)> accelerators;
    std::function<const IndexedImage*(int id)> bitmap;
    std::function<const IndexedImage*(int id)> icon;
};

void AfxSetResourceTables(ResourceTables tables);
const ResourceTables& AfxGetResourceTables();

// Accelerator table id, or 0 when there is none.
HACCEL LoadAccelerators(int id);
// Icon id, or 0 when there is none.
HICON LoadIcon(int id);
