// SPDX-License-Identifier: GPL-3.0-or-later
// A picture's construction and destruction (the rest of CPicture: the Picture*.cpp files).
#include "imaging/Picture.h"

// A new picture's saved state is its own state line, so it starts unmodified.
CPicture::CPicture() = default;

CPicture::~CPicture() {
    ReleasePalette();
}
