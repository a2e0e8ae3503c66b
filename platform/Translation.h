// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's language: the program's own catalogues, the window system's catalogues for its
// dialogs and buttons, and the hook the program's texts pass through. Without a catalogue every
// text stays as the program wrote it.

#include <string>
#include <vector>

// The languages the user asks for, most wanted first, read as the C library reads them: the
// colon-separated LANGUAGE, unless the messages locale (LC_ALL, LC_MESSAGES, LANG) is C or POSIX,
// else that locale. Each "ll_CC" is followed by its "ll". The list ends before English, the
// language the program's texts are written in, so that English always means the texts unchanged.
std::vector<std::string> UserLanguages();

// Loads, for each language in turn, `<folder>/<name>_<language>.qm` and the window system's own
// catalogue; an earlier language's text wins over a later one's. Replaces what was loaded before;
// no languages unloads everything. Returns the languages whose program catalogue was found.
std::vector<std::string> LoadTranslations(const std::string& folder, const std::string& name,
                                          const std::vector<std::string>& languages);

// The languages whose program catalogue LoadTranslations loaded, most wanted first.
std::vector<std::string> LoadedLanguages();

// The first of `folders` that holds a program catalogue named `name_*.qm`; empty when none does.
std::string FindTranslationsFolder(const std::vector<std::string>& folders,
                                   const std::string& name);

// `text` from the loaded catalogues under `context`, or `text` itself when none translates it.
std::string Translate(const char* context, const std::string& text);

// `text` with its first letter in upper case, as a sentence begins in any language.
std::string CapitalizeFirst(const std::string& text);

// Gives the window system the catalogues loaded before it started; the session calls it.
void InstallLoadedTranslations();
