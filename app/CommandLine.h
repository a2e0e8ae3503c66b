// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The viewer's command line: the folder to start in and the options that print and end.

#include <iosfwd>
#include <string>

class CViewerApp;

enum : int { kStatusFolder = 1, kStatusCommandLine = 2, kStatusNoDisplay = 3 };

struct CCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::string strFolder;    // where to start (a picture: its disc); empty: the current directory
    bool bPickFolder = false; // ask for the folder when the start folder holds no picture
    std::string strError;     // what is wrong with the command line (Action::Error)
};

// Reads the arguments after the program name: [--pick-folder] [FOLDER], --help (-h),
// --version (-V); "--" ends the options.
CCommandLine ParseCommandLine(int argc, const char* const* argv);

// Runs the program as the command line asks: prints the help or the version to `out`, a wrong
// command line or a folder that cannot be opened to `err`, or starts `app` in the folder (for a
// picture, where a start finds the roll holding it, with the picture enlarged).
// Returns the exit status: 0 after a run, 1 for a folder that cannot be opened, 2 for a wrong
// command line, 3 without a display or when the display named does not answer. With a display,
// an error is also shown in a message box.
int RunCommandLine(CViewerApp& app, int argc, char** argv, std::ostream& out, std::ostream& err);
