// SPDX-License-Identifier: GPL-3.0-or-later
// The program's dialog templates and accelerators, and the look-ups installed at start.
#include "resources/Resources.h"

#include <map>

#include "platform/Resources.h"
#include "platform/WinTypes.h"
#include "resources/Bitmaps.h"

namespace {

// Builds the program's dialog templates in code and gives the platform layer the functions that
// find resources by id. InstallResources fills one table with these look-ups, so it has to run
// before anything asks for a dialog or a bitmap. The templates are built together at the first
// dialog look-up and kept in a static map, which the returned pointers refer into. An id that
// FindDialog or FindAccelerators doesn't know gives a null pointer.
DialogControl OwnerDrawn(int id, const char* text, int x, int y) {
    return {id, ControlKind::OwnerDrawButton, text, x, y, 19, 18, WS_TABSTOP};
}

// A template in the classic dialog font.
DialogTemplate Template(int cx, int cy, unsigned style) {
    DialogTemplate t;
    t.cx = cx;
    t.cy = cy;
    t.fontName = "MS Sans Serif";
    t.pointSize = 8;
    // DS_SETFONT is added here, so callers pass only their own styles; it tells that the template
    // names a font.
    t.style = style | DS_SETFONT;
    return t;
}

DialogTemplate MainDialog() {
    DialogTemplate t = Template(418, 254,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME |
                                    WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    t.exStyle = WS_EX_APPWINDOW;
    // These numbers are the IDC_ values of Resources.h, so a change there must be repeated here.
    // The first ten buttons form the column at x 7, the other ten the row at y 28.
    t.controls = {
        OwnerDrawn(1000, "View", 7, 28),      OwnerDrawn(1014, "Play", 7, 52),
        OwnerDrawn(1034, "Show/hide", 7, 72), OwnerDrawn(1022, "Clipboard", 7, 96),
        OwnerDrawn(1009, "Save", 7, 118),     OwnerDrawn(1010, "Print", 7, 140),
        OwnerDrawn(1027, "Copy", 7, 162),     OwnerDrawn(1036, "Save Data", 7, 184),
        OwnerDrawn(1054, "Help", 7, 208),     OwnerDrawn(2, "Exit", 7, 228),
        OwnerDrawn(1011, "R-L", 42, 28),      OwnerDrawn(1018, "R-R", 62, 28),
        OwnerDrawn(1019, "Zoom in", 90, 28),  OwnerDrawn(1020, "Zoom out", 110, 28),
        OwnerDrawn(1021, "Reset", 134, 28),   OwnerDrawn(1037, "Reload", 159, 28),
        OwnerDrawn(1005, "First", 202, 28),   OwnerDrawn(1006, "Previous", 221, 28),
        OwnerDrawn(1007, "Next", 240, 28),    OwnerDrawn(1008, "Next", 259, 28),
    };
    // Left-to-right order, the same as IDC_ROLL1 to IDC_ROLL12. The ids don't rise steadily: 1039
    // stands fifth, so a button's place can't be computed from its id.
    const int rolls[] = {1038, 1040, 1041, 1042, 1039, 1043, 1044, 1045, 1046, 1047, 1048, 1049};
    for (int i = 0; i < 12; ++i) {
        // Buttons 19 wide at steps of 23 leave gaps of 4: the first starts at x 7, the last at 7 +
        // 23 * 11 = 260.
        t.controls.push_back(OwnerDrawn(rolls[i], "", 7 + 23 * i, 5));
    }
    return t;
}

DialogTemplate AboutDialog() {
    DialogTemplate t = Template(217, 53, DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    t.caption = "About";
    // The icon's text is the number of IDR_MAINFRAME, the one id the icon look-up accepts.
    // Controls with id -1 can't be told apart by id; the version line has its own.
    t.controls = {
        {-1, ControlKind::Icon, "128", 11, 16, 20, 20, 0},
        {1033, ControlKind::StaticText, "Quillet PC Version 1.0", 49, 7, 119, 8, SS_NOPREFIX},
        {-1, ControlKind::StaticText, "A viewer for rolls of photographs", 49, 22, 119, 8, 0},
        {-1, ControlKind::StaticText, "Corvane", 49, 37, 119, 8, 0},
        {1, ControlKind::DefPushButton, "OK", 178, 7, 32, 14, WS_TABSTOP},
    };
    return t;
}

DialogTemplate SplashDialog() {
    return Template(213, 142, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_VISIBLE);
}

DialogTemplate MessageDialog() {
    DialogTemplate t =
        Template(186, 58, DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    // The text ends at 7 + 32 = 39 of the dialog's 58 units of height, which leaves 19 for the
    // bar.
    t.controls = {
        // The text leaves room below it for the progress bar the window draws itself.
        {1053, ControlKind::StaticText, "", 7, 7, 172, 32, SS_CENTER | SS_CENTERIMAGE},
    };
    return t;
}

const DialogTemplate* FindDialog(int id) {
    // Built once and never changed afterwards, so the addresses handed out stay valid until the
    // program exits.
    static const std::map<int, DialogTemplate> dialogs = {
        {IDD_ABOUTBOX, AboutDialog()},
        {IDD_VIEWER_DIALOG, MainDialog()},
        {IDD_SPLASH, SplashDialog()},
        {IDD_MESSAGE, MessageDialog()},
    };
    auto it = dialogs.find(id);
    return it == dialogs.end() ? nullptr : &it->second;
}

const std::vector<AccelEntry>* FindAccelerators(int id) {
    // Ctrl+C: the standard copy command.
    static const std::vector<AccelEntry> mainframe = {{FVIRTKEY | FCONTROL, 'C', ID_EDIT_COPY}};
    return id == IDR_MAINFRAME ? &mainframe : nullptr;
}

} // namespace

void InstallResources() {
    ResourceTables t;
    t.dialog = FindDialog;
    t.accelerators = FindAccelerators;
    t.bitmap = BitmapImage;
    // Button bitmaps and the icon share one set of ids in BitmapImage. The test keeps a button's
    // id, such as 144, from being answered as an icon.
    t.icon = [](int id) { return id == IDR_MAINFRAME ? BitmapImage(id) : nullptr; };
    AfxSetResourceTables(std::move(t));
}
