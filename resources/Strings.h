#pragma once

// The string table of the program (ids 101 to 151). Unknown ids give empty text.

#include <string>

#include "platform/MessageBox.h"

std::string LoadString(int id);

// String `id` with %1 and %2 replaced by the inserts.
std::string FormatString(int id, const std::string& insert1 = {}, const std::string& insert2 = {});

// A message box showing string `id` with its inserts; returns the button pressed.
int AfxMessageBox(int id, MbIcon icon, MbButtons buttons, const std::string& insert1 = {},
                  const std::string& insert2 = {});
