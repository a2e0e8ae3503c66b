// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The help viewer: a help page (HTML) shown in a window of the program's own, owned by the
// window that asks for it.

#include <string>
#include <vector>

#include "platform/WinTypes.h"

class CWnd;

enum : UINT { HELP_CONTENTS = 3 };

// Shows `helpFile` from its beginning in the help window of `owner`'s top-level window, made
// when none is open, else brought to the front with the page shown anew. The window's title is
// the page's title; Escape closes it. Links within the page and to other local pages are
// followed in the window, links to the web open in the desktop's browser, and a link
// "syscommand:N" sends the system command N to the owner (so a page links to the About box).
// FALSE when the file cannot be read.
BOOL WinHelp(CWnd* owner, const std::string& helpFile, UINT command, UINT_PTR data);

// Test seams: what the help window of `owner` shows (bOpen false when none is open), and
// following one of its links as a click does.
struct HelpWindowView {
    bool bOpen = false;
    bool bVisible = false;
    bool bOwned = false; // a window of its own, in front of its owner
    std::string page;    // the file shown
    std::string title;
    std::string text;               // the page's text as the window shows it
    std::vector<std::string> links; // the targets of its links, in order
};
HelpWindowView TestHelpWindow(CWnd* owner);
bool TestFollowHelpLink(CWnd* owner, const std::string& href);
