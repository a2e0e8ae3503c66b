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

// Controls of the small dialogs.
enum : int { IDC_VERSION = 1033, IDC_MESSAGE_TEXT = 1053 };

// The system-menu About item.
enum : unsigned { IDM_ABOUTBOX = 16 };

// Hands the dialog templates, accelerator tables, bitmaps and icon to the platform layer; call
// once before the first window is made.
void InstallResources();
