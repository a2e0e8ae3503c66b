// The program's string table, and message boxes that show its strings.
#include "resources/Strings.h"

#include <map>

namespace {
const std::map<int, const char*>& table() {
    static const std::map<int, const char*> t = {
        {101, "About %1..."},
        {102, "View thumbnails"},
        {103, "Enlarge the selected image"},
        {104, "There are no JPEG images in the current directory.\nThe application will not run "
              "without images to display."},
        {105, "First image"},
        {106, "Previous image"},
        {107, "Next image"},
        {108, "Last image"},
        {109, "Rotate the image left"},
        {110, "Print the selected image or an index print"},
        {111, "Save the selected image as a bitmap or JPEG"},
        {112, "Exit the program"},
        {113, "Start/stop the slide show"},
        {114, "Show the selected image when running the slide show"},
        {115, "Copy the selected image to the clipboard"},
        {116, "Rotate the image right"},
        {117, "Reset zoom and pan"},
        {118, "Zoom in"},
        {119, "Zoom out"},
        {120, "Copy all images in the current roll and the viewer to a new location"},
        {121, "The folder \"%1\" is not empty.\n\nFiles in this folder that have the same names "
              "as\nfiles in the current image folder will be overwritten."},
        {122, "Error copying image data to the clipboard."},
        {124, "%1 Quillet"},
        {125, "%1 PC Version %2"},
        {126, "Save modified image data for all images in the current roll"},
        {127, "Reload the image using most recently saved data"},
        {128, "Save modified image data for the current image"},
        {129, "Save all image changes?"},
        {130, "Error writing to image data file: %1."},
        {131, "Error reading from image data file: %1."},
        {132, "Images have been modified.  Save changes before proceeding? "},
        {133, "Error copying file from %1 to %2"},
        {134, "%1\n\n%2\n\nContinue copying files?"},
        {135, "Hide the selected image when running the slide show"},
        {136, "Error creating bitmap file: %1."},
        {137, "Error creating JPEG file: %1."},
        {138, "Error loading image: %1."},
        {139, "JPEG (*.jpg) | *.jpg; | Bitmap (*.bmp) | *.bmp; ||"},
        {140, "Save Current Image"},
        {141, "Select Destination for Files"},
        {142, "View images from Roll %1"},
        {143, "This directory does not exist:\n\n%1"},
        {144, "No images found in this directory:\n\n%1"},
        {145, "Error:  The file \"%1\" does not exist."},
        {146, "All images have been excluded from the slide show."},
        {147, "Cannot run a slide show with only one image."},
        {148, "Copying files, please wait..."},
        {149, "Help"},
        {150, "Printer error: Document function %1 failed.\n%2"},
        {151, "Quillet Print: %1"},
        // Beyond the original table: a roll copy into the roll itself is refused.
        {160, "The folder \"%1\" lies inside the roll being copied, \"%2\".\n\nChoose a folder "
              "outside it."},
    };
    return t;
}

} // namespace

std::string LoadString(int id) {
    auto it = table().find(id);
    return it == table().end() ? std::string() : std::string(it->second);
}

std::string FormatString(int id, const std::string& insert1, const std::string& insert2) {
    // One pass, so an insert that itself holds "%2" is not expanded again.
    const std::string text = LoadString(id);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? insert1 : insert2;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int AfxMessageBox(int id, MbIcon icon, MbButtons buttons, const std::string& insert1,
                  const std::string& insert2) {
    return PlatformMessageBox(FormatString(id, insert1, insert2), icon, buttons);
}
