// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer program: the application object, its resources, the user's language and its command
// line.
#include <filesystem>
#include <iostream>

#include "app/CommandLine.h"
#include "app/ViewerApp.h"
#include "platform/Files.h"
#include "platform/Translation.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    CViewerApp theApp;
    InstallResources();
    // The catalogues lie beside the built program, or in the installed tree's data folder; before
    // the command line, so that its help is translated too.
    const std::string dir = std::filesystem::path(GetModuleFileName()).parent_path().string();
    const std::string folder = FindTranslationsFolder(
        {dir + "/translations", dir + "/" QUILLET_TRANSLATIONS_FROM_PROGRAM}, "quillet");
    LoadTranslations(folder, "quillet", UserLanguages());
    theApp.m_strDesktopFileName = QUILLET_APP_ID;
    return RunCommandLine(theApp, argc, argv, std::cout, std::cerr);
}
