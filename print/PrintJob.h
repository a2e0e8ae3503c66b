// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The print job frame that the single-picture print and the index print share.

#include <cstdint>
#include <functional>
#include <string>

class CDC;

// Starts the document `strDocName` on the printer, starts its one page, runs `drawPage`, ends
// the page and the document. A start that fails shows the printer error for that call; after a
// failed StartDoc nothing else is called on the printer. A printed page whose document the print
// system refuses shows the printer error for EndDoc. True when the page was printed.
bool PrintOnePage(CDC& dc, const std::string& strDocName, const std::function<void()>& drawPage);
