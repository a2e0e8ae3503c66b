// The program's entry point: installs the resources and runs the application object.
#include "app/ViewerApp.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    CViewerApp theApp;
    InstallResources();
    return AfxWinMain(argc, argv);
}
