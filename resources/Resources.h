// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Ids of the program's resources, and their installation into the platform layer.

enum : int {
    IDD_ABOUTBOX = 100,
    IDD_VIEWER_DIALOG = 102,
    IDD_SPLASH = 174,
    IDD_MESSAGE = 205,
    IDR_MAINFRAME = 128, // icon and accelerator table
};

// Command buttons of the main window.
enum : int {
    IDC_VIEW = 1000,
    IDC_FIRST = 1005,
    IDC_PREVIOUS = 1006,
    IDC_NEXT = 1007,
    IDC_LAST = 1008,
    IDC_SAVE = 1009,
    IDC_PRINT = 1010,
    IDC_ROTATE_LEFT = 1011,
    IDC_PLAY = 1014,
    IDC_ROTATE_RIGHT = 1018,
    IDC_ZOOM_IN = 1019,
    IDC_ZOOM_OUT = 1020,
    IDC_RESET = 1021,
    IDC_CLIPBOARD = 1022,
    IDC_COPY = 1027,
    IDC_SHOW_HIDE = 1034,
    IDC_SAVE_DATA = 1036,
    IDC_RELOAD = 1037,
    IDC_HELP_BUTTON = 1054,
    IDC_EXIT = 2,
};

// Roll buttons, in binding order (left to right).
enum : int {
    IDC_ROLL1 = 1038,
    IDC_ROLL2 = 1040,
    IDC_ROLL3 = 1041,
    IDC_ROLL4 = 1042,
    IDC_ROLL5 = 1039,
    IDC_ROLL6 = 1043,
    IDC_ROLL7 = 1044,
    IDC_ROLL8 = 1045,
    IDC_ROLL9 = 1046,
    IDC_ROLL10 = 1047,
    IDC_ROLL11 = 1048,
    IDC_ROLL12 = 1049,
};

// Button bitmaps.
enum : int {
    IDB_CLIPBOARD = 131,
    IDB_ZOOM_IN = 132,
    IDB_VIEW = 133,
    IDB_THUMBNAILS = 134, // "View" in the enlarged view
    IDB_FIRST = 135,
    IDB_PREVIOUS = 136,
    IDB_NEXT = 138,
    IDB_LAST = 139,
    IDB_ROTATE_LEFT = 140,
    IDB_ROTATE_RIGHT = 141,
    IDB_ZOOM_OUT = 142,
    IDB_RESET = 143,
    IDB_SAVE = 144,
    IDB_PRINT = 145,
    IDB_EXIT = 146,
    IDB_PLAY = 147,
    IDB_STOP = 148, // "Play" while the slide show runs
    IDB_COPY = 170,
    IDB_SHOW_HIDE = 186,
    IDB_RELOAD = 190,
    IDB_SAVE_DATA = 191,
    IDB_ROLL = 193, // face of every roll button
    IDB_HELP = 206,
};

// Controls of the small dialogs.
enum : int { IDC_VERSION = 1033, IDC_MESSAGE_TEXT = 1053 };

// The system-menu About item.
enum : unsigned { IDM_ABOUTBOX = 16 };

// Hands the dialog templates, accelerator tables, bitmaps and icon to the platform layer; call
// once before the first window is made.
void InstallResources();
