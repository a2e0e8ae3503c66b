// The viewer program: the application object, its resources and its command line.
#include <iostream>

#include "app/CommandLine.h"
#include "app/ViewerApp.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    CViewerApp theApp;
    InstallResources();
    theApp.m_strDesktopFileName = QUILLET_APP_ID;
    return RunCommandLine(theApp, argc, argv, std::cout, std::cerr);
}
