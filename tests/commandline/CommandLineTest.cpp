// SPDX-License-Identifier: GPL-3.0-or-later
// The command line end to end: options read, help and version printed, and the viewer started in
// the folder given or chosen with the folder picker, under the offscreen platform.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/CommandLine.h"
#include "app/ViewerApp.h"
#include "app/ViewerDlg.h"
#include "platform/App.h"
#include "platform/Application.h"
#include "platform/FileDialogs.h"
#include "platform/Files.h"
#include "platform/MessageBox.h"
#include "platform/System.h"
#include "platform/TestSeams.h"
#include "support/FixtureDisk.h"
#include "support/TempFolder.h"
#include "support/ViewerDlgPeer.h"

namespace {

using Action = CCommandLine::Action;

// Puts a program name in front, as argv[0] of a real start. The vector is a copy, so the caller's
// list stays as it was, and it has no closing null: the parser has to go by the count.
CCommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "quillet");
    return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

// After "--" nothing is read as an option, so "-odd name" and even "--help" become folders, and a
// lone "-" is a folder too. Help and version win over a folder given before them and leave it
// empty. An empty argument is an error, not a missing folder.
TEST(ParseCommandLine, ReadsTheFolderAndOptions) {
    const struct {
        std::vector<const char*> args;
        Action action;
        std::string folder;
        bool bPick;
    } cases[] = {
        {{}, Action::Run, "", false},
        {{"/media/user/PHOTOS"}, Action::Run, "/media/user/PHOTOS", false},
        {{"--pick-folder"}, Action::Run, "", true},
        {{"--pick-folder", "Roll copy"}, Action::Run, "Roll copy", true},
        {{"--", "-odd name"}, Action::Run, "-odd name", false},
        {{"-"}, Action::Run, "-", false},
        {{"--help"}, Action::Help, "", false},
        {{"-h"}, Action::Help, "", false},
        {{"/some/folder", "--version"}, Action::Version, "", false},
        {{"-V"}, Action::Version, "", false},
        {{"--", "--help"}, Action::Run, "--help", false},
        {{"--verbose"}, Action::Error, "", false},
        {{"one", "two"}, Action::Error, "", false},
        {{""}, Action::Error, "", false},
    };
    for (const auto& c : cases) {
        const CCommandLine cl = Parse(c.args);
        // Brackets around each argument keep an empty one visible in a failure: it prints as [],
        // while no arguments print nothing.
        std::string shown;
        for (const char* a : c.args) {
            shown += std::string("[") + a + "]";
        }
        EXPECT_EQ(cl.action, c.action) << shown;
        EXPECT_EQ(cl.strFolder, c.folder) << shown;
        EXPECT_EQ(cl.bPickFolder, c.bPick) << shown;
        // An error text is present exactly when the action is Error.
        EXPECT_EQ(cl.strError.empty(), c.action != Action::Error) << shown;
    }
}

// Runs the program's command line in this process, from `startFolder`, with the viewer's
// window system already up (the test's own).
class CommandLineRun : public ::testing::Test {
protected:
    // The empty script makes message boxes be recorded instead of waiting for a user; the tests
    // read them back with RecordedMessageBoxes.
    void SetUp() override {
        ForceScreenSize(1024, 768);
        ScriptMessageBoxes({});
    }
    // These settings outlive the fixture object, so they are undone for the next test. File
    // dialogs are included although SetUp does not script them, because several tests do.
    void TearDown() override {
        ForceScreenSize(0, 0);
        StopScriptingMessageBoxes();
        StopScriptingFileDialogs();
    }

    // Builds an argv as main would receive it and runs the whole program, returning its exit
    // status. When a viewer starts, the call comes back only after its dialog has ended, so
    // anything that must look at the viewer is posted beforehand.
    int Run(const std::string& startFolder, std::vector<std::string> args) {
        CCurrentDirectory here(startFolder);
        args.insert(args.begin(), "/usr/bin/quillet");
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        // By reference, because argv keeps pointers into these strings; args must not change from
        // here on.
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        // The closing null that main's argv has too. It is not counted: argc below comes from
        // args, not from argv.
        argv.push_back(nullptr);
        CViewerApp app;
        // Both streams are emptied first, so after several runs in one test they hold the text of
        // the last run alone.
        out.str({});
        err.str({});
        return RunCommandLine(app, static_cast<int>(args.size()), argv.data(), out, err);
    }

    // Posts a look at the viewer once it runs: the folder it started in, then it is closed.
    void ExpectViewerIn(const std::string& folder) {
        // Cleared for each use, since the checks below are silently skipped if no viewer starts.
        // Callers therefore test bRan after Run.
        bRan = false;
        // The folder is captured by value: this function has returned by the time the action runs.
        PostTestAction([this, folder] {
            bRan = true;
            auto* dlg = static_cast<CViewerDlg*>(AfxGetApp()->m_pMainWnd);
            ASSERT_NE(dlg, nullptr);
            // The canonical form resolves links, so a temporary folder reached through one still
            // compares equal.
            EXPECT_EQ(std::filesystem::path(Peer(*dlg).m_strStartDir),
                      std::filesystem::canonical(folder));
            EXPECT_GT(dlg->RollPictureCount(), 0);
            // Ends the modal dialog; without it Run would not return.
            dlg->EndDialog(IDCANCEL);
        });
    }

    std::ostringstream out, err;
    bool bRan = false;
};

TEST_F(CommandLineRun, HelpAndVersionPrintAndEndWithoutAWindow) {
    CFixtureDisk disk;
    EXPECT_EQ(Run(disk.Path(), {"--help"}), 0);
    // rfind with position 0 can match only at the very start, so this checks a prefix; the same
    // form is used for the message boxes further down.
    EXPECT_EQ(out.str().rfind("Usage: quillet [--pick-folder] [FOLDER | PICTURE]\n", 0), 0u)
        << out.str();
    EXPECT_NE(out.str().find("--version"), std::string::npos);
    EXPECT_EQ(err.str(), "");

    EXPECT_EQ(Run(disk.Path(), {"--version"}), 0);
    EXPECT_EQ(out.str(), "quillet 2.10\n");
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// Status 2 stands for a command line that cannot be read, 1 for a folder that cannot be opened.
// The terminal gets the text with the program's name in front, the box the same text as a
// sentence.
TEST_F(CommandLineRun, WrongCommandLineOrFolderIsReportedWithoutStarting) {
    CFixtureDisk disk;
    // With a roll in the current folder, a fallback to it would find pictures to show, so a wrong
    // start could not pass as one of these errors.
    disk.Roll(1, 1);
    const struct {
        std::vector<std::string> args;
        int status;
        std::string message;
        std::string box; // what a user without a terminal sees
    } cases[] = {
        {{"--slides"},
         2,
         "quillet: unknown option '--slides'\nTry 'quillet --help'.\n",
         "Unknown option '--slides'."},
        {{"a", "b"},
         2,
         "quillet: only one folder can be opened\nTry 'quillet --help'.\n",
         "Only one folder can be opened."},
        {{disk / "missing"},
         1,
         "quillet: cannot open the folder '" + disk / "missing" + "': No such file or directory\n",
         "Cannot open the folder '" + disk / "missing" + "': No such file or directory."},
    };
    for (const auto& c : cases) {
        // Scripted anew for every row, so that the count of one box below is this row's own.
        ScriptMessageBoxes({});
        EXPECT_EQ(Run(disk.Path(), c.args), c.status) << c.args[0];
        EXPECT_EQ(err.str(), c.message);
        EXPECT_EQ(out.str(), "");
        // Guards the index in the lines below.
        ASSERT_EQ(RecordedMessageBoxes().size(), 1u) << c.args[0];
        EXPECT_EQ(RecordedMessageBoxes()[0].text, c.box);
        EXPECT_EQ(RecordedMessageBoxes()[0].icon, MbIcon::Stop);
        EXPECT_EQ(RecordedMessageBoxes()[0].buttons, MbButtons::Ok);
    }
    EXPECT_TRUE(RecordedFileDialogs().empty());
}

// Sets the display variables for the life of the object; null unsets one.
class CDisplayEnvironment {
public:
    // The three values go by position with kNames: platform, X display, Wayland display.
    CDisplayEnvironment(const char* qpa, const char* x11, const char* wayland) {
        const char* values[] = {qpa, x11, wayland};
        for (std::size_t i = 0; i < m_saved.size(); ++i) {
            const char* old = std::getenv(kNames[i]);
            // The old value is copied into a string before Set runs, because setenv may invalidate
            // the pointer getenv gave. A variable that was unset is kept as nullopt, apart from
            // one set to an empty text.
            m_saved[i] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
            Set(kNames[i], values[i]);
        }
    }
    ~CDisplayEnvironment() {
        for (std::size_t i = 0; i < m_saved.size(); ++i) {
            // A null pointer makes Set remove the variable, so one that did not exist before does
            // not come back as empty.
            Set(kNames[i], m_saved[i] ? m_saved[i]->c_str() : nullptr);
        }
    }

private:
    static void Set(const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    static constexpr const char* kNames[3] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};
    std::array<std::optional<std::string>, 3> m_saved;
};

// A missing display has its own status, 3, apart from 1 for the folder and 2 for the command line.
// The block ends the variables' change before the table below sets its own.
TEST_F(CommandLineRun, WithoutADisplayOneLineAndItsOwnStatusInsteadOfAnAbort) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    {
        CDisplayEnvironment none(nullptr, nullptr, nullptr);
        EXPECT_EQ(Run(disk.Path(), {}), 3);
        EXPECT_EQ(err.str(), "quillet: no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n");
        // The errors before it stay on the terminal alone, with their own status.
        EXPECT_EQ(Run(disk.Path(), {disk / "missing"}), 1);
        // Printing the version opens no window, so it succeeds with no display at all.
        EXPECT_EQ(Run(disk.Path(), {"--version"}), 0);
    }
    // Without a display no box could be shown, so not even the missing folder raises one here,
    // unlike in the test before.
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    // Any one of the three names a display; an empty one names none.
    const struct {
        const char *qpa, *x11, *wayland;
        bool named;
    } cases[] = {
        {"offscreen", nullptr, nullptr, true},
        {nullptr, ":0", nullptr, true},
        {nullptr, nullptr, "wayland-0", true},
        {"", "", "", false},
    };
    // The last row sets all three variables to empty texts and still counts as no display. A null
    // is printed as "-", since a null char pointer must not be streamed.
    for (const auto& c : cases) {
        CDisplayEnvironment env(c.qpa, c.x11, c.wayland);
        EXPECT_EQ(DisplayNamed(), c.named)
            << (c.qpa ? c.qpa : "-") << (c.x11 ? c.x11 : "-") << (c.wayland ? c.wayland : "-");
    }
}

// A listening local socket at `path` while it lives, as a compositor's.
class CListeningSocket {
public:
    // Nothing calls accept: a connection completes as soon as it is queued in the backlog, which
    // is all a connecting client needs.
    explicit CListeningSocket(const std::string& path) : m_fd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed and copy adds no terminator, so leaving the last byte alone
        // keeps the path null-terminated; a longer path would be cut.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_fd, 4), 0);
    }
    // Closing leaves the socket's file in place, so whoever made it has to remove the path.
    ~CListeningSocket() { ::close(m_fd); }
    // A copy would close the same descriptor twice.
    CListeningSocket(const CListeningSocket&) = delete;
    CListeningSocket& operator=(const CListeningSocket&) = delete;

private:
    int m_fd;
};

// An X display number nobody serves here.
std::string UnservedXDisplay() {
    // Counts up past each number whose socket file exists: with X917 present and X918 absent the
    // result is ":918".
    int n = 917;
    while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) {
        ++n;
    }
    return ":" + std::to_string(n);
}

// A variable that names a display is not enough here; something must accept the connection. With
// both systems allowed, one that answers suffices, as in the rows where the X display is stale but
// the compositor listens.
TEST(DisplayAnswers, OnlyADisplayThatAcceptsAConnection) {
    CTempFolder runtime;
    const std::string stale = UnservedXDisplay();
    const struct {
        const char* name;
        const char *qpa, *x11, *wayland;
        bool bListening; // a compositor listens on <runtime>/wayland-q
        bool bAnswers;
    } cases[] = {
        {"offscreen needs no server", "offscreen", nullptr, nullptr, false, true},
        {"a stale X display", nullptr, stale.c_str(), nullptr, false, false},
        {"a stale X display, chosen", "xcb", stale.c_str(), nullptr, false, false},
        {"Wayland without a compositor", "wayland", nullptr, "wayland-q", false, false},
        {"Wayland with its compositor", "wayland", nullptr, "wayland-q", true, true},
        {"either, the compositor answers", "wayland;xcb", stale.c_str(), "wayland-q", true, true},
        {"either, neither answers", "wayland;xcb", stale.c_str(), "wayland-q", false, false},
        {"unchosen, the compositor answers", nullptr, stale.c_str(), "wayland-q", true, true},
        {"a socket by its path", "wayland", nullptr, nullptr, true, true},
    };
    const std::string socket = runtime / "wayland-q";
    const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
    // Copied before setenv, and restored at the end of the test. The checks in the loop are
    // EXPECTs, so a failed one does not skip the restoring.
    const std::optional<std::string> oldRuntime =
        savedRuntime != nullptr ? std::optional<std::string>(savedRuntime) : std::nullopt;
    setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A row without a Wayland name gets the socket's full path instead of an unset variable.
        // In the last row that path leads to a listener; in the first three nobody listens on it.
        const std::string wayland = c.wayland != nullptr ? c.wayland : socket;
        CDisplayEnvironment env(c.qpa, c.x11, wayland.c_str());
        // Optional, so that only the rows with a compositor bind the socket; the others find no
        // file at the path.
        std::optional<CListeningSocket> compositor;
        if (c.bListening) {
            compositor.emplace(socket);
        }
        EXPECT_EQ(DisplayAnswers(), c.bAnswers);
        compositor.reset();
        // bind fails on a path that exists, so the file must go before the next listening row.
        // Removing an absent file is no error.
        std::filesystem::remove(socket);
    }
    if (oldRuntime) {
        setenv("XDG_RUNTIME_DIR", oldRuntime->c_str(), 1);
    } else {
        unsetenv("XDG_RUNTIME_DIR");
    }
}

// The program itself, with a display named that nobody serves: its own status and line, never
// the window system's abort.
TEST(UnreachableDisplay, EndsWithTheNoDisplayStatus) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    CTempFolder runtime;
    const std::string output = runtime / "stderr";
    // The first case leaves only a stale X display; the second chooses Wayland with a runtime
    // folder that holds no socket.
    const std::string cases[] = {
        "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=" + UnservedXDisplay(),
        "env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=wayland-q XDG_RUNTIME_DIR=" +
            runtime.Path(),
    };
    for (const std::string& env : cases) {
        SCOPED_TRACE(env);
        // Runs as: env settings 'program' 'folder' 2>'file'. The single quotes keep paths with
        // spaces in one piece.
        std::string command = env;
        command += " '" QUILLET_VIEWER_PROGRAM "' '";
        command += disk.Path();
        command += "' 2>'";
        command += output;
        command += "'";
        // An abort would show either as a signal, which the next line catches, or as the shell's
        // 128 + 6 = 134, which is not 3.
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 3);
        // The redirection truncates the file at each run, so the text read is this case's alone.
        std::ifstream in(output);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find(": no display: "), std::string::npos) << text;
    }
}

TEST_F(CommandLineRun, FolderArgumentStartsThereFromAnyCurrentDirectory) {
    CFixtureDisk disk, elsewhere;
    disk.Roll(3, 2);
    // Posted before Run, which does not return until the posted action has closed the viewer.
    ExpectViewerIn(disk.Path());
    // From the desktop: the entry passes the folder along with its option; never a picker.
    ScriptFileDialogs({elsewhere.Path()});
    // The folder argument outweighs both the option and the current directory. The scripted answer
    // is a different folder, so a picker opened by mistake would also show as a wrong start
    // folder.
    EXPECT_EQ(Run(elsewhere.Path(), {"--pick-folder", disk.Path()}), 0);
    EXPECT_TRUE(bRan);
    EXPECT_TRUE(RecordedFileDialogs().empty());
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// A folder given with the option is the one the user chose: holding no pictures, it ends the
// start with its messages and never offers the picker.
TEST_F(CommandLineRun, AFolderGivenWithTheOptionIsNeverPickedAgain) {
    CFixtureDisk empty, elsewhere;
    // The roll folder exists but holds no picture, so opening the folder succeeds and only the
    // search for pictures fails.
    empty.Folder("Images/Roll1");
    ScriptFileDialogs({std::nullopt});
    Run(elsewhere.Path(), {"--pick-folder", empty.Path()});
    EXPECT_TRUE(RecordedFileDialogs().empty());
    ASSERT_FALSE(RecordedMessageBoxes().empty());
    EXPECT_EQ(RecordedMessageBoxes()[0].text.rfind("No images found in this directory:", 0), 0u);
}

// A roll folder without pictures counts as nothing to show, while loose pictures without any roll
// are enough. For "empty" the picker answers and the viewer starts in the chosen folder; for
// "rolls" the scripted answer stays unused and it starts where it was.
TEST_F(CommandLineRun, MenuStartOffersThePickerOnlyWhereThereIsNothingToShow) {
    CFixtureDisk empty, rollWithoutPictures, plainPictures, rolls, chosen;
    rollWithoutPictures.Folder("Images/Roll1").File("Images/Roll1/notes.txt", "x");
    plainPictures.Picture("IMG_0001.jpg", 32, 24);
    rolls.Roll(2, 1);
    chosen.Roll(5, 2);
    const struct {
        const char* name;
        const CFixtureDisk& start;
        bool bAsked;
    } cases[] = {
        {"empty", empty, true},
        {"a roll without pictures", rollWithoutPictures, true},
        {"plain pictures", plainPictures, false},
        {"rolls", rolls, false},
    };
    for (const auto& c : cases) {
        // Renewed for each row, as the number of dialogs recorded is compared per row: 1 if asked,
        // otherwise 0.
        ScriptFileDialogs({chosen.Path()});
        ExpectViewerIn(c.bAsked ? chosen.Path() : c.start.Path());
        EXPECT_EQ(Run(c.start.Path(), {"--pick-folder"}), 0) << c.name;
        EXPECT_TRUE(bRan) << c.name;
        EXPECT_TRUE(RecordedMessageBoxes().empty()) << c.name;
        ASSERT_EQ(RecordedFileDialogs().size(), c.bAsked ? 1u : 0u) << c.name;
        if (c.bAsked) {
            const FileDialogCall& asked = RecordedFileDialogs()[0];
            EXPECT_TRUE(asked.bFolders);
            EXPECT_EQ(asked.title, "Select the folder of your pictures");
            // The picker opens at the folder the program was started from.
            EXPECT_EQ(std::filesystem::path(asked.initialFolder),
                      std::filesystem::canonical(c.start.Path()));
        }
    }
}

TEST_F(CommandLineRun, CancelledPickerEndsTheProgramQuietly) {
    CFixtureDisk empty;
    ScriptFileDialogs({std::nullopt});
    // Cancelling is not an error: the status is 0 and nothing is reported.
    EXPECT_EQ(Run(empty.Path(), {"--pick-folder"}), 0);
    EXPECT_EQ(RecordedFileDialogs().size(), 1u);
    EXPECT_TRUE(RecordedMessageBoxes().empty()); // the viewer never started there
}

TEST_F(CommandLineRun, TerminalStartInAnEmptyFolderEndsAfterTheMessages) {
    CFixtureDisk empty;
    // An answer is ready, yet without the option the picker must not open, even with nothing to
    // show.
    ScriptFileDialogs({empty.Path()});
    EXPECT_EQ(Run(empty.Path(), {}), 0);
    EXPECT_TRUE(RecordedFileDialogs().empty());
    const auto& boxes = RecordedMessageBoxes();
    // Both messages are expected, in this order; the size is asserted because the lines below
    // index the list.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text.rfind("No images found in this directory:\n\n", 0), 0u);
    EXPECT_EQ(boxes[1].text.rfind("There are no JPEG images in the current directory.", 0), 0u);
}

// Each folder has its own image sizes, so a width tells where an image came from: a logo 64 wide
// is the start folder's, 40 would be the current directory's.
TEST_F(CommandLineRun, TheSplashAndTheLogoAreTheStartFoldersNotThoseOfTheFolderStartedFrom) {
    CFixtureDisk disk, elsewhere;
    disk.Roll(1, 1).Logo(64, 32).Splash(160, 120);
    elsewhere.Logo(40, 20).Splash(80, 60);
    bRan = false;
    PostTestAction([this] {
        bRan = true;
        auto* dlg = static_cast<CViewerDlg*>(AfxGetApp()->m_pMainWnd);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(Peer(*dlg).m_logo.m_image.Width(), 64);
        EXPECT_EQ(Peer(*dlg).m_splash.m_picture.m_image.Width(), 160);
        dlg->EndDialog(IDCANCEL);
    });
    EXPECT_EQ(Run(elsewhere.Path(), {disk.Path()}), 0);
    EXPECT_TRUE(bRan);
}

// All rows expect the disk's root as start folder, also the relative path, which is resolved from
// Images. Picture numbers count from 0, so Pic02.jpg is picture 1. A picture outside the rolls
// selects nothing: the viewer shows the grid of roll 1 at picture 0.
TEST_F(CommandLineRun, APictureStartsWhereItsRollIsFoundAndShowsItEnlarged) {
    CFixtureDisk disk;
    disk.Roll(1, 2).Roll(2, 3).Picture("loose.jpg", 32, 24);
    const struct {
        const char* name;
        std::string from; // the current directory
        std::string picture;
        int nRoll;
        int nPicture;
        ViewMode mode;
    } cases[] = {
        {"a LoRes picture", disk.Path(), disk / "Images/Roll2/LoRes/Pic02.jpg", 2, 1,
         ViewMode::Enlarged},
        {"a HiRes picture", disk.Path(), disk / "Images/Roll2/HiRes/Pic03.jpg", 2, 2,
         ViewMode::Enlarged},
        {"a relative path", disk / "Images", "Roll1/LoRes/Pic02.jpg", 1, 1, ViewMode::Enlarged},
        {"a picture in no roll", disk.Path(), disk / "loose.jpg", 1, 0, ViewMode::Grid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bRan = false;
        // Capturing by reference works here because the action runs inside Run, before c and disk
        // go out of scope.
        PostTestAction([&] {
            bRan = true;
            auto* dlg = static_cast<CViewerDlg*>(AfxGetApp()->m_pMainWnd);
            ASSERT_NE(dlg, nullptr);
            // Paints what is pending first, so the checks see the viewer as the user would.
            dlg->UpdateWindow();
            EXPECT_EQ(std::filesystem::path(Peer(*dlg).m_strStartDir),
                      std::filesystem::canonical(disk.Path()));
            EXPECT_EQ(Peer(*dlg).m_nCurRoll, c.nRoll);
            EXPECT_EQ(Peer(*dlg).m_nCurPicture, c.nPicture);
            EXPECT_EQ(Peer(*dlg).m_nViewMode, c.mode);
            if (c.mode == ViewMode::Enlarged) {
                EXPECT_TRUE(Peer(*dlg).m_viewPicture.m_bLoaded);
                // Only the file name is compared, since the enlarged view need not load the very
                // file given. PictureName counts from 1, so index 1 becomes the name for 2.
                EXPECT_EQ(std::filesystem::path(Peer(*dlg).m_viewPicture.m_strFile).filename(),
                          CFixtureDisk::PictureName(c.nPicture + 1));
            }
            dlg->EndDialog(IDCANCEL);
        });
        EXPECT_EQ(Run(c.from, {c.picture}), 0);
        EXPECT_TRUE(bRan);
        EXPECT_TRUE(RecordedMessageBoxes().empty());
    }
}

} // namespace
