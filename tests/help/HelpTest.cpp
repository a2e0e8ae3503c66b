// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer's help and its menu: the help page found in the user's language, shown in a window
// of the viewer by the Help button and F1, its link to the About box, and the menu opened from
// the keyboard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/ViewerDlg.h"
#include "platform/HelpWindow.h"
#include "platform/MessageBox.h"
#include "platform/TestSeams.h"
#include "resources/Resources.h"
#include "support/FixtureDisk.h"
#include "support/TempFolder.h"
#include "support/ViewerDlgPeer.h"
#include "support/ViewerRun.h"

namespace {

// The folder holding the built pages. The tests below append "/quillet.html" to it, or step up
// from it with "/../Viewer", so it must itself be named help for the search from that program path
// to end in it.
const std::string kBuiltHelp = QUILLET_HELP_BUILT;

// HelpFilePath takes the program's path and the languages in order of preference, and the first
// language with a page wins. In the build tree {"fr", "de"} gives quillet_de.html because there is
// no French page, while {"xx"} falls back to quillet.html. The installed tree has no German page,
// so {"de"} gives the English one there.
TEST(HelpPage, FoundBesideTheProgramOrInTheInstalledTreeInTheUsersLanguage) {
    CTempFolder tree;
    tree.WriteFile("build/help/quillet.html", "<p>en</p>");
    tree.WriteFile("build/help/quillet_de.html", "<p>de</p>");
    tree.WriteFile("usr/share/quillet/help/quillet.html", "<p>en</p>");
    tree.WriteFile("usr/share/quillet/help/quillet_it.html", "<p>it</p>");
    // Writing this file also creates usr/libexec/quillet; a path that climbs out of that folder
    // with ".." can be opened only if the folder exists.
    tree.WriteFile("usr/libexec/quillet/Viewer");
    // A page of a language without the English page beside it is no help folder.
    tree.WriteFile("odd/help/quillet_fr.html", "<p>fr</p>");
    const struct {
        std::string module;
        std::vector<std::string> languages;
        std::string page; // empty: no help
    } cases[] = {
        {tree / "build/Viewer", {}, tree / "build/help/quillet.html"},
        {tree / "build/Viewer", {"de_DE", "de"}, tree / "build/help/quillet_de.html"},
        {tree / "build/Viewer", {"fr", "de"}, tree / "build/help/quillet_de.html"},
        {tree / "build/Viewer", {"xx"}, tree / "build/help/quillet.html"},
        {tree / "usr/libexec/quillet/Viewer",
         {"it"},
         tree / "usr/share/quillet/help/quillet_it.html"},
        {tree / "usr/libexec/quillet/Viewer", {"de"}, tree / "usr/share/quillet/help/quillet.html"},
        {tree / "odd/Viewer", {"fr"}, ""},
        {tree / "elsewhere/Viewer", {}, ""},
    };
    for (const auto& c : cases) {
        const std::string found = CViewerDlg::HelpFilePath(c.module, c.languages);
        // Normalising works on the text alone: it removes any ".." steps left in the result, so
        // that it can be compared with the plain expected path.
        EXPECT_EQ(found.empty() ? found : std::filesystem::path(found).lexically_normal().string(),
                  c.page)
            << c.module << " " << testing::PrintToString(c.languages);
    }
}

// Every language the viewer speaks has its help page, and each page links to the About box.
TEST(HelpPage, EachCatalogueLanguageHasAPageLinkingAbout) {
    for (const char* language : {"", "de", "fr", "es", "it"}) {
        // Only the folder of the program path matters, so no Viewer file has to exist there. The
        // empty string becomes an empty list, not a list with one empty name, and so asks for the
        // default page.
        const std::string page = CViewerDlg::HelpFilePath(
            kBuiltHelp + "/../Viewer",
            *language != '\0' ? std::vector<std::string>{language} : std::vector<std::string>{});
        const std::string expected = *language != '\0'
                                         ? "/help/quillet_" + std::string(language) + ".html"
                                         : "/help/quillet.html";
        // This has to stop the test before the subtraction below: with a shorter or empty page the
        // unsigned difference would wrap and substr would throw.
        ASSERT_GE(page.size(), expected.size()) << language;
        // Comparing the end of the path also catches a silent fallback: for "de" the English page
        // would end in /help/quillet.html, not /help/quillet_de.html.
        EXPECT_EQ(page.substr(page.size() - expected.size()), expected) << language;
        EXPECT_NE(ReadWholeFile(page).find("href=\"syscommand:16\""), std::string::npos) << page;
    }
}

class Help : public ViewerTestBase {
protected:
    // GoogleTest runs this after a failed assertion too, so a scripted menu does not outlast its
    // test. The script is dropped before the base class cleans up.
    void TearDown() override {
        StopScriptingSystemMenu();
        ViewerTestBase::TearDown();
    }
};

TEST_F(Help, TheButtonAndF1ShowTheHelpInAWindowOfTheViewer) {
    CFixtureDisk disk;
    disk.Roll(1, 2);
    RunViewer(disk, [&](CViewerDlg& dlg) {
        // The test program has no help beside it: the button shows nothing and does nothing.
        EXPECT_FALSE(Peer(dlg).m_bHelpFile);
        TestKey(&dlg, VK_F1);
        EXPECT_FALSE(TestHelpWindow(&dlg).bOpen);

        // The page is set by hand in place of a search from the test program's own path; the flag
        // goes with it, since the key press above showed nothing while it was false.
        Peer(dlg).m_strHelpFile = kBuiltHelp + "/quillet.html";
        Peer(dlg).m_bHelpFile = true;
        const struct {
            const char* how;
            std::function<void()> ask;
        } ways[] = {
            {"button",
             [&] {
                 TestClick(dlg.GetDlgItem(IDC_HELP_BUTTON), {3, 3});
             }},
            {"F1", [&] { TestKey(&dlg, VK_F1); }},
            {"F1 on a button", [&] { TestKey(dlg.GetDlgItem(IDC_VIEW), VK_F1); }},
        };
        // Nothing here closes the help window between rounds, so the later ways are tried after it
        // has already been shown.
        for (const auto& way : ways) {
            way.ask();
            const HelpWindowView shown = TestHelpWindow(&dlg);
            ASSERT_TRUE(shown.bOpen) << way.how;
            EXPECT_TRUE(shown.bVisible) << way.how;
            EXPECT_TRUE(shown.bOwned) << way.how;
            EXPECT_EQ(shown.page, Peer(dlg).m_strHelpFile) << way.how;
            EXPECT_EQ(shown.title, "Quillet Help") << way.how;
            EXPECT_NE(shown.text.find("Where the settings are kept"), std::string::npos);
            EXPECT_NE(shown.text.find("ImgData.ini"), std::string::npos);
        }
        EXPECT_TRUE(RecordedMessageBoxes().empty());
        dlg.EndDialog(IDCANCEL);
    });
}

TEST_F(Help, TheHelpLinksTheAboutBox) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    RunViewer(disk, [&](CViewerDlg& dlg) {
        Peer(dlg).m_strHelpFile = kBuiltHelp + "/quillet.html";
        Peer(dlg).m_bHelpFile = true;
        TestKey(&dlg, VK_F1);
        const HelpWindowView shown = TestHelpWindow(&dlg);
        ASSERT_NE(std::find(shown.links.begin(), shown.links.end(), "syscommand:16"),
                  shown.links.end());
        std::string caption;
        // The About box is modal, so following the link returns only after the box has closed.
        // This action is therefore queued first: it runs while the box is open, notes the caption
        // and closes it with Escape.
        PostTestAction([&] {
            CWnd* focus = CWnd::GetFocus();
            ASSERT_NE(focus, nullptr);
            // The focus may be on a control inside the box or on the box itself, which then has no
            // parent.
            CWnd* box = focus->GetParent() != nullptr ? focus->GetParent() : focus;
            caption = box->GetWindowText();
            TestKey(focus, VK_ESCAPE);
        });
        ASSERT_TRUE(TestFollowHelpLink(&dlg, "syscommand:16"));
        // With a start position of 0, rfind matches only at the beginning, so this is a prefix
        // test. It also fails if the queued action never ran, as the caption is then still empty.
        EXPECT_EQ(caption.rfind("About ", 0), 0u) << caption;
        // A link within the page stays in the window.
        ASSERT_TRUE(TestFollowHelpLink(&dlg, "#states"));
        EXPECT_EQ(TestHelpWindow(&dlg).page, Peer(dlg).m_strHelpFile);
        dlg.EndDialog(IDCANCEL);
    });
}

// Window managers keep Alt+Space for themselves: the keyboard reaches the viewer's menu, and
// with it the About box, as a right click on the button bar does.
TEST_F(Help, ShiftF10AndTheMenuKeyOpenTheViewersMenu) {
    CFixtureDisk disk;
    disk.Roll(1, 1);
    RunViewer(disk, [&](CViewerDlg& dlg) {
        CWnd* button = dlg.GetDlgItem(IDC_VIEW);
        const struct {
            const char* how;
            std::function<void()> press;
            bool bOpens;
        } keys[] = {
            {"Shift+F10", [&] { TestKey(&dlg, VK_F10, false, false, true); }, true},
            {"Shift+F10 on a button", [&] { TestKey(button, VK_F10, false, false, true); }, true},
            {"Menu", [&] { TestKey(&dlg, VK_APPS); }, true},
            {"Menu on a button", [&] { TestKey(button, VK_APPS); }, true},
            {"F10 alone", [&] { TestKey(&dlg, VK_F10); }, false},
            {"right click on the bar",
             [&] {
                 TestRightClick(&dlg, {2, 2});
             },
             true},
        };
        for (const auto& key : keys) {
            // Scripted afresh for each key, with 0 as the answer so that no command is chosen; the
            // count below then covers this key press alone.
            ScriptSystemMenu(0);
            key.press();
            ASSERT_EQ(RecordedSystemMenus().size(), key.bOpens ? 1u : 0u) << key.how;
            if (key.bOpens) {
                // About is expected as the menu's last entry, with its mnemonic ampersand. For F10
                // alone there is no recorded menu to index, hence the condition.
                EXPECT_EQ(RecordedSystemMenus()[0].back().rfind("&About ", 0), 0u) << key.how;
            }
        }
        // Choosing About there opens the About box.
        std::string caption;
        // Queued before the key press for the same reason as in the link test: the box holds up
        // TestKey until something closes it.
        PostTestAction([&] {
            CWnd* focus = CWnd::GetFocus();
            ASSERT_NE(focus, nullptr);
            caption = (focus->GetParent() != nullptr ? focus->GetParent() : focus)->GetWindowText();
            TestKey(focus, VK_ESCAPE);
        });
        ScriptSystemMenu(IDM_ABOUTBOX);
        TestKey(&dlg, VK_APPS);
        EXPECT_EQ(caption.rfind("About ", 0), 0u) << caption;
        dlg.EndDialog(IDCANCEL);
    });
}

} // namespace
