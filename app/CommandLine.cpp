// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's command line: parsed before the window system starts, so that --help and
// --version work without a display.
#include "app/CommandLine.h"

#include <cctype>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/ViewerApp.h"
#include "catalog/RollDiscovery.h"
#include "platform/App.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Translation.h"

namespace {

// A text of the command line in the user's language.
std::string Tr(const char* text) {
    return Translate("CommandLine", text);
}

// The name the program was started by, as command-line programs name themselves.
std::string ProgramName(int argc, const char* const* argv) {
    const std::string_view path = argc > 0 && argv[0] != nullptr ? argv[0] : "quillet";
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

CCommandLine Refusal(std::string strError) {
    CCommandLine cl;
    cl.action = CCommandLine::Action::Error;
    cl.strError = std::move(strError);
    return cl;
}

// A user started from the desktop sees no terminal: with a display, the reason shows in a box.
void Refuse(const std::string& program, const std::string& reason) {
    if (DisplayNamed() && DisplayAnswers()) {
        std::string text = reason;
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
        ShowStartError(program, text + ".");
    }
}

CCommandLine Only(CCommandLine::Action action) {
    CCommandLine cl;
    cl.action = action;
    return cl;
}

} // namespace

CCommandLine ParseCommandLine(int argc, const char* const* argv) {
    CCommandLine cl;
    bool bOptions = true;
    bool bFolderGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (bOptions && arg == "--") {
            bOptions = false;
        } else if (bOptions && (arg == "--help" || arg == "-h")) {
            return Only(CCommandLine::Action::Help);
        } else if (bOptions && (arg == "--version" || arg == "-V")) {
            return Only(CCommandLine::Action::Version);
        } else if (bOptions && arg == "--pick-folder") {
            cl.bPickFolder = true;
        } else if (bOptions && arg.size() > 1 && arg[0] == '-') {
            return Refusal(Tr("unknown option") + " '" + std::string(arg) + "'");
        } else if (bFolderGiven) {
            return Refusal(Tr("only one folder can be opened"));
        } else {
            cl.strFolder = arg;
            bFolderGiven = true;
        }
    }
    if (bFolderGiven && cl.strFolder.empty()) {
        return Refusal(Tr("the folder name is empty"));
    }
    return cl;
}

int RunCommandLine(CViewerApp& app, int argc, char** argv, std::ostream& out, std::ostream& err) {
    const std::string name = ProgramName(argc, argv);
    const CCommandLine cl = ParseCommandLine(argc, argv);
    // The window system sees no argument of ours (a folder named like one of its options must not
    // change how it starts), and the executable's own path rather than the command's: it names
    // the program's data folder and window class, which must not depend on the command used.
    std::string strProgram = GetModuleFileName();
    if (strProgram.empty()) {
        strProgram = argc > 0 && argv[0] != nullptr ? argv[0] : "quillet";
    }
    switch (cl.action) {
    case CCommandLine::Action::Help:
        out << Tr("Usage:") << ' ' << name << " [--pick-folder] [FOLDER]\n"
            << Tr("Shows the rolls of photographs of a photo finisher's disc, or the JPEG pictures "
                  "of a\n"
                  "folder. Starts in FOLDER (a mounted disc, a copied roll, any folder of "
                  "pictures),\n"
                  "or in the current directory.\n\n"
                  "      --pick-folder  when no FOLDER is given and the current directory holds "
                  "no\n"
                  "                     picture, ask for the folder first\n"
                  "  -h, --help         print this help and exit\n"
                  "  -V, --version      print the version and exit\n\n"
                  "The language of the texts is chosen as usual by the environment variables\n"
                  "LANGUAGE, LC_ALL, LC_MESSAGES and LANG (German, French, Spanish, Italian;\n"
                  "English otherwise), for example: LANG=de_DE.UTF-8 quillet\n")
            << '\n'
            << Tr("Exit status: 0 after a run, 1 when FOLDER cannot be opened, 2 for a wrong\n"
                  "command line, 3 when there is no display to show the viewer on.\n");
        return 0;
    case CCommandLine::Action::Version:
        out << name << ' ' << QUILLET_VERSION << '\n';
        return 0;
    case CCommandLine::Action::Error:
        err << name << ": " << cl.strError << '\n' << Tr("Try") << " '" << name << " --help'.\n";
        Refuse(strProgram, cl.strError);
        return kStatusCommandLine;
    case CCommandLine::Action::Run:
        break;
    }
    // A picture starts where a start finds the roll that holds it, and is shown enlarged there.
    std::string strStartDir = cl.strFolder;
    if (FileStatus status;
        !cl.strFolder.empty() && GetFileStatus(cl.strFolder, status) && !status.bDirectory) {
        const CPictureStart start = FindPictureStart(cl.strFolder);
        strStartDir = start.strStartDir;
        app.m_nStartRoll = start.nRoll;
        app.m_strStartPicture = start.strName;
    }
    if (!strStartDir.empty() && !SetCurrentDirectory(strStartDir)) {
        const auto text = SystemErrorText(GetLastError());
        const std::string reason = Tr("cannot open the folder") + " '" + cl.strFolder + "'" +
                                   (text ? ": " + *text : std::string());
        err << name << ": " << reason << '\n';
        Refuse(strProgram, reason);
        return kStatusFolder;
    }
    if (!DisplayNamed()) {
        // Without this line the window system would abort the program with a message of its own.
        err << name << ": " << Tr("no display: neither DISPLAY nor WAYLAND_DISPLAY is set") << '\n';
        return kStatusNoDisplay;
    }
    if (!DisplayAnswers()) {
        // A display named but gone (a stale DISPLAY, no compositor) would abort the start too.
        err << name << ": "
            << Tr("no display: the display named by DISPLAY or WAYLAND_DISPLAY does not answer")
            << '\n';
        return kStatusNoDisplay;
    }
    // A disc reads the first screen's files while the window system starts.
    app.AskStartFiles();
    // A folder was given: the picker is never needed.
    app.m_bPickFolder = cl.bPickFolder && cl.strFolder.empty();
    int nArgs = 1;
    char* args[] = {strProgram.data(), nullptr};
    return AfxWinMain(nArgs, args);
}
