// SPDX-License-Identifier: GPL-3.0-or-later
// Where the layer finds the program's resources: the look-ups installed at start.
#include "platform/Resources.h"

namespace {
ResourceTables& Tables() {
    static ResourceTables t;
    return t;
}
} // namespace

void AfxSetResourceTables(ResourceTables tables) {
    Tables() = std::move(tables);
}
const ResourceTables& AfxGetResourceTables() {
    return Tables();
}

HACCEL LoadAccelerators(int id) {
    return Tables().accelerators && Tables().accelerators(id) != nullptr ? static_cast<HACCEL>(id)
                                                                         : 0;
}

HICON LoadIcon(int id) {
    return Tables().icon && Tables().icon(id) != nullptr ? static_cast<HICON>(id) : 0;
}
