// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text, path and file helpers. Paths use the native separator '/'.

#include <string>
#include <vector>

// Field `nField` (from 0) of `text` cut at `separator`; empty when the text is empty or has fewer
// fields. A field may itself be empty (separators in first or last place, or two in a row).
std::string GetField(const std::string& text, int nField, char separator);

// "%d".
std::string IntToText(int value);

// Decimal: leading white space skipped, one optional sign, digits up to the first non-digit;
// 0 without digits; clamped to the 32-bit range.
int TextToInt(const std::string& text);

// The folder, one '/', the name: one leading '/' of the name is dropped, and none is added after
// a folder that already ends in '/'. An empty folder gives "/name".
std::string JoinPath(const std::string& folder, const std::string& name);

// Splits at the last '/' (at the last '\' when there is no '/'): the folder without its trailing
// separator, and the name after it. No separator: empty folder, the whole path as name.
void SplitPath(const std::string& path, std::string& folder, std::string& name);

// Splits off the drive, then splits the rest with SplitPath. The drive of an absolute path is the
// mount point of the mount that holds it ("/" for the root file system, "/media/cd" for a disc
// mounted there), and the folder is what follows the mount point, beginning with '/' (empty for a
// file in the mount's top folder). A relative path names no mount: "X:" in first place is a
// drive, else the text before the first '/' is.
void SplitPathWithDrive(const std::string& path, std::string& drive, std::string& folder,
                        std::string& name);

// Appends the files (and, with `bRecurse`, the sub-folders, walking each depth-first before the
// next entry) of `folder` to the lists, as absolute paths, in the order the system lists them.
// Links are listed as files and never walked: a walk stays inside the folder. Always true.
bool ListFolderTree(const std::string& folder, std::vector<std::string>& folders,
                    std::vector<std::string>& files, bool bRecurse);

// Creates the folder and any missing folders above it. True when it exists already or the
// deepest level was created.
bool CreateFolderPath(const std::string& path);

// Makes the file writable when it is read-only. True when it is writable now or does not exist.
bool ClearReadOnly(const std::string& path);

// True when the file or folder exists (any letter case). With `bReport` a missing one is reported
// to the user (IDS_FILE_MISSING).
bool PathExists(const std::string& path, bool bReport);

// The system's text for the calling thread's last error, or "SysError = <code>".
std::string LastErrorText();
