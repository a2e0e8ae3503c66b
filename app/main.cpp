#include "app/ViewerApp.h"
#include "resources/Resources.h"

int main(int argc, char** argv) {
    CViewerApp theApp;
    InstallResources();
    return AfxWinMain(argc, argv);
}
