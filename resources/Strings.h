// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The string table of the program and its ids. Unknown ids give empty text.

#include <string>

#include "platform/MessageBox.h"

// Ids of the strings; each keeps the number it has always had, so code, table and messages
// can be found by either. Tips are the texts of button tooltips.
enum : int {
    IDS_ABOUT_ITEM = 101,
    IDS_TIP_THUMBNAILS = 102,
    IDS_TIP_ENLARGE = 103,
    IDS_NO_PICTURES = 104,
    IDS_TIP_FIRST = 105,
    IDS_TIP_PREVIOUS = 106,
    IDS_TIP_NEXT = 107,
    IDS_TIP_LAST = 108,
    IDS_TIP_ROTATE_LEFT = 109,
    IDS_TIP_PRINT = 110,
    IDS_TIP_SAVE = 111,
    IDS_TIP_EXIT = 112,
    IDS_TIP_PLAY = 113,
    IDS_TIP_SHOW = 114,
    IDS_TIP_CLIPBOARD = 115,
    IDS_TIP_ROTATE_RIGHT = 116,
    IDS_TIP_RESET = 117,
    IDS_TIP_ZOOM_IN = 118,
    IDS_TIP_ZOOM_OUT = 119,
    IDS_TIP_COPY = 120,
    IDS_FOLDER_NOT_EMPTY = 121,
    IDS_CLIPBOARD_ERROR = 122,
    IDS_CAPTION = 124,
    IDS_VERSION = 125,
    IDS_TIP_SAVE_ALL = 126,
    IDS_TIP_RELOAD = 127,
    IDS_TIP_SAVE_CURRENT = 128,
    IDS_SAVE_ALL_QUESTION = 129,
    IDS_DATA_WRITE_ERROR = 130,
    IDS_DATA_READ_ERROR = 131,
    IDS_SAVE_BEFORE_QUESTION = 132,
    IDS_COPY_FILE_ERROR = 133,
    IDS_CONTINUE_COPYING = 134,
    IDS_TIP_HIDE = 135,
    IDS_BITMAP_FILE_ERROR = 136,
    IDS_JPEG_FILE_ERROR = 137,
    IDS_LOAD_ERROR = 138,
    IDS_SAVE_FILTER = 139,
    IDS_SAVE_TITLE = 140,
    IDS_COPY_DEST_TITLE = 141,
    IDS_TIP_ROLL = 142,
    IDS_NO_DIRECTORY = 143,
    IDS_NO_PICTURES_IN_DIR = 144,
    IDS_FILE_MISSING = 145,
    IDS_ALL_HIDDEN = 146,
    IDS_ONLY_ONE_PICTURE = 147,
    IDS_COPYING_WAIT = 148,
    IDS_TIP_HELP = 149,
    IDS_PRINTER_ERROR = 150,
    IDS_PRINT_TITLE = 151,
    IDS_COPY_INTO_ROLL = 160,
};

std::string LoadString(int id);

// `text` with %1 and %2 replaced by the inserts, in one pass.
std::string InsertStrings(const std::string& text, const std::string& insert1,
                          const std::string& insert2 = {});

// String `id` with %1 and %2 replaced by the inserts.
std::string FormatString(int id, const std::string& insert1 = {}, const std::string& insert2 = {});

// A message box showing string `id` with its inserts; returns the button pressed.
int AfxMessageBox(int id, MbIcon icon, MbButtons buttons, const std::string& insert1 = {},
                  const std::string& insert2 = {});
