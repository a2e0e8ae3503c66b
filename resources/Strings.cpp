#include "resources/Strings.h"

#include <map>

namespace {
const std::map<int, const char*>& table() {
    static const std::map<int, const char*> t = {
        {101, "About %1..."},
        {104, "There are no JPEG images in the current directory.\nThe application will not run "
              "without images to display."},
        {124, "%1 Quillet"},
        {130, "Error writing to image data file: %1."},
        {131, "Error reading from image data file: %1."},
        {145, "Error:  The file \"%1\" does not exist."},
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
