// SPDX-License-Identifier: GPL-3.0-or-later
// The program's string table, and message boxes that show its strings.
#include "resources/Strings.h"

#include <map>

#include "platform/Translation.h"

namespace {
// Turns a string id into finished text in stages. An id is looked up in a fixed English table, the
// text found is passed to Translate, the markers %1 and %2 are replaced by the caller's inserts,
// and the result can go straight into a message box. Each stage calls the one before it, so a
// caller enters at the stage it needs. The table is the only shared state and is const once built.
const std::map<int, const char*>& table() {
    // Built on the first call, so code that runs during static initialisation can already ask for
    // a string. Ids must be unique here: with two entries for one id, the map keeps the first and
    // silently drops the other.
    static const std::map<int, const char*> t = {
        {IDS_ABOUT_ITEM, "About %1..."},
        {IDS_TIP_THUMBNAILS, "View thumbnails"},
        {IDS_TIP_ENLARGE, "Enlarge the selected image"},
        {IDS_NO_PICTURES,
         "There are no JPEG images in the current directory.\nThe application will not run "
         "without images to display."},
        {IDS_TIP_FIRST, "First image"},
        {IDS_TIP_PREVIOUS, "Previous image"},
        {IDS_TIP_NEXT, "Next image"},
        {IDS_TIP_LAST, "Last image"},
        {IDS_TIP_ROTATE_LEFT, "Rotate the image left"},
        {IDS_TIP_PRINT, "Print the selected image or an index print"},
        {IDS_TIP_SAVE, "Save the selected image as a bitmap or JPEG"},
        {IDS_TIP_EXIT, "Exit the program"},
        {IDS_TIP_PLAY, "Start/stop the slide show"},
        {IDS_TIP_SHOW, "Show the selected image when running the slide show"},
        {IDS_TIP_CLIPBOARD, "Copy the selected image to the clipboard"},
        {IDS_TIP_ROTATE_RIGHT, "Rotate the image right"},
        {IDS_TIP_RESET, "Reset zoom and pan"},
        {IDS_TIP_ZOOM_IN, "Zoom in"},
        {IDS_TIP_ZOOM_OUT, "Zoom out"},
        {IDS_TIP_COPY, "Copy all images in the current roll and the viewer to a new location"},
        {IDS_FOLDER_NOT_EMPTY,
         "The folder \"%1\" is not empty.\n\nFiles in this folder that have the same names "
         "as\nfiles in the current image folder will be overwritten."},
        {IDS_CLIPBOARD_ERROR, "Error copying image data to the clipboard."},
        {IDS_CAPTION, "%1 Quillet"},
        {IDS_VERSION, "%1 PC Version %2"},
        {IDS_TIP_SAVE_ALL, "Save modified image data for all images in the current roll"},
        {IDS_TIP_RELOAD, "Reload the image using most recently saved data"},
        {IDS_TIP_SAVE_CURRENT, "Save modified image data for the current image"},
        {IDS_SAVE_ALL_QUESTION, "Save all image changes?"},
        {IDS_DATA_WRITE_ERROR, "Error writing to image data file: %1."},
        {IDS_DATA_READ_ERROR, "Error reading from image data file: %1."},
        {IDS_SAVE_BEFORE_QUESTION, "Images have been modified.  Save changes before proceeding? "},
        {IDS_COPY_FILE_ERROR, "Error copying file from %1 to %2"},
        {IDS_CONTINUE_COPYING, "%1\n\n%2\n\nContinue copying files?"},
        {IDS_TIP_HIDE, "Hide the selected image when running the slide show"},
        {IDS_BITMAP_FILE_ERROR, "Error creating bitmap file: %1."},
        {IDS_JPEG_FILE_ERROR, "Error creating JPEG file: %1."},
        {IDS_LOAD_ERROR, "Error loading image: %1."},
        {IDS_SAVE_FILTER, "JPEG (*.jpg) | *.jpg; | Bitmap (*.bmp) | *.bmp; ||"},
        {IDS_SAVE_TITLE, "Save Current Image"},
        {IDS_COPY_DEST_TITLE, "Select Destination for Files"},
        {IDS_TIP_ROLL, "View images from Roll %1"},
        {IDS_NO_DIRECTORY, "This directory does not exist:\n\n%1"},
        {IDS_NO_PICTURES_IN_DIR, "No images found in this directory:\n\n%1"},
        {IDS_FILE_MISSING, "Error:  The file \"%1\" does not exist."},
        {IDS_ALL_HIDDEN, "All images have been excluded from the slide show."},
        {IDS_ONLY_ONE_PICTURE, "Cannot run a slide show with only one image."},
        {IDS_COPYING_WAIT, "Copying files, please wait..."},
        {IDS_TIP_HELP, "Help"},
        {IDS_PRINTER_ERROR, "Printer error: Document function %1 failed.\n%2"},
        {IDS_PRINT_TITLE, "Quillet Print: %1"},
        // Beyond the original table: a roll copy into the roll itself is refused.
        {IDS_COPY_INTO_ROLL,
         "The folder \"%1\" lies inside the roll being copied, \"%2\".\n\nChoose a folder "
         "outside it."},
    };
    // The reference stays valid after the return because the map is static. Each call gives the
    // same object, which lets LoadString compare an iterator from one call with end() from
    // another.
    return t;
}

} // namespace

// An unknown id gives an empty string and never reaches Translate. The English text itself is the
// lookup key handed to Translate, so rewording a table entry also changes the key.
std::string LoadString(int id) {
    auto it = table().find(id);
    // The user's language where a catalogue has the text; the table's own text otherwise.
    return it == table().end() ? std::string() : Translate("Strings", it->second);
}

// Only %1 and %2 are markers; "%3" or "%%" is copied as it stands, and a marker that occurs twice
// is replaced twice. With inserts "a" and "b", "from %1 to %2" becomes "from a to b".
std::string InsertStrings(const std::string& text, const std::string& insert1,
                          const std::string& insert2) {
    // One pass, so an insert that itself holds "%2" is not expanded again.
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // The length test comes before the look at the next character, so a "%" that ends the text
        // is kept: in "50%" i is 2, and 3 < 3 fails.
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? insert1 : insert2;
            // Steps over the digit as well; without it "%1" with the insert "A" would come out as
            // "A1".
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Translation comes before insertion, so the catalogue sees the text with its markers, and a
// translation may put %2 ahead of %1. An insert left at its empty default removes its marker from
// the text.
std::string FormatString(int id, const std::string& insert1, const std::string& insert2) {
    return InsertStrings(LoadString(id), insert1, insert2);
}

// An id without a table entry still opens a box, with empty text.
int AfxMessageBox(int id, MbIcon icon, MbButtons buttons, const std::string& insert1,
                  const std::string& insert2) {
    return PlatformMessageBox(FormatString(id, insert1, insert2), icon, buttons);
}
