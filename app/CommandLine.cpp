// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's command line: parsed before the window system starts, so that --help and
// --version work without a display.
#include "app/CommandLine.h"

#include <ostream>
#include <string_view>
#include <utility>

#include "app/ViewerApp.h"
#include "catalog/RollDiscovery.h"
#include "platform/App.h"
#include "platform/Application.h"
#include "platform/Files.h"
#include "platform/Translation.h"
#include "resources/Strings.h"

namespace {

// A text of the command line in the user's language.
std::string Tr(const char* text) {
    return Translate("CommandLine", text);
}

// A sentence of the command line in the user's language, with its inserts. Each sentence is
// translated whole, so that a language orders its words and quotes the inserts in its own way.
std::string Tr(const char* text, const std::string& insert1, const std::string& insert2 = {}) {
    return InsertStrings(Tr(text), insert1, insert2);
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

// A user started from the desktop sees no terminal: with a display, the reason shows in a box,
// as a sentence of its own.
void Refuse(const std::string& program, const std::string& reason) {
    if (DisplayNamed() && DisplayAnswers()) {
        ShowStartError(program, CapitalizeFirst(reason) + ".");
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
            return Refusal(Tr("unknown option '%1'", std::string(arg)));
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
        // Each paragraph is at most 79 columns wide in every language; FOLDER is named in the
        // user's language.
        out << Tr("Usage: %1 [--pick-folder] [FOLDER | PICTURE]", name) << '\n'
            << Tr("Shows the rolls of photographs of a photo finisher's disc, or the JPEG\n"
                  "pictures of a folder. Starts in FOLDER (a mounted disc, a copied roll, any\n"
                  "folder of pictures), or in the current directory; a PICTURE opens its roll\n"
                  "with the picture enlarged.\n"
                  "\n"
                  "      --pick-folder  when no FOLDER is given and the current directory holds\n"
                  "                     no picture, ask for the folder first\n"
                  "  -h, --help         print this help and exit\n"
                  "  -V, --version      print the version and exit\n"
                  "\n"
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
        err << name << ": " << cl.strError << '\n' << Tr("Try '%1 --help'.", name) << '\n';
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
        const std::string reason = text ? Tr("cannot open the folder '%1': %2", cl.strFolder, *text)
                                        : Tr("cannot open the folder '%1'", cl.strFolder);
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
