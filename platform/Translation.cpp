// SPDX-License-Identifier: GPL-3.0-or-later
// Catalogues through Qt's translators: the program's are asked directly, so that texts translate
// before the window system starts (the command-line help); Qt's own are installed in it.
#include "platform/Translation.h"

#include "platform/Files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {
// The two sets are used differently: Translate asks program itself, while qt is installed in the
// application. The entries of program and languages match one to one in order, and installed tells
// whether qt is in the application now.
struct Catalogues {
    std::vector<std::unique_ptr<QTranslator>> program;
    std::vector<std::unique_ptr<QTranslator>> qt;
    std::vector<std::string> languages; // those with a program catalogue, most wanted first
    bool installed = false;
};
Catalogues& C() {
    static Catalogues c;
    return c;
}

// An unset variable and an empty one give the same result, so UserLanguages falls through to the
// next variable for both.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// "de_DE.UTF-8@euro" -> "de_DE".
std::string LanguageOf(std::string_view locale) {
    return std::string(locale.substr(0, locale.find_first_of(".@")));
}

// Expects a name already cut by LanguageOf, so "C.UTF-8" counts as "C".
bool IsPlainC(const std::string& language) {
    return language.empty() || language == "C" || language == "POSIX";
}

std::unique_ptr<QTranslator> Load(const QString& folder, const QString& file) {
    // No folder is no catalogue, never one from the current directory (a disc's).
    if (folder.isEmpty()) {
        return nullptr;
    }
    auto t = std::make_unique<QTranslator>();
    const QString path = QDir(folder).filePath(file + QStringLiteral(".qm"));
    // The check for the file comes first because QTranslator::load tries shortened names when a
    // file is missing: "qt_de_DE" could load the file for "de" and be counted as "de_DE".
    return QFileInfo::exists(path) && t->load(path) ? std::move(t) : nullptr;
}

// Has to run before the qt list is cleared, as it needs the translators to take them out.
void Uninstall(Catalogues& c) {
    if (c.installed && QCoreApplication::instance() != nullptr) {
        for (const auto& t : c.qt) {
            QCoreApplication::removeTranslator(t.get());
        }
    }
    c.installed = false;
}
} // namespace

// The first variable that is not empty decides the locale, in the order LC_ALL, LC_MESSAGES, LANG.
std::vector<std::string> UserLanguages() {
    std::string messages = Env("LC_ALL");
    if (messages.empty()) {
        messages = Env("LC_MESSAGES");
    }
    if (messages.empty()) {
        messages = Env("LANG");
    }
    // Tested before LANGUAGE is read: with LANG=C the list stays empty even if LANGUAGE names
    // German.
    if (IsPlainC(LanguageOf(messages))) {
        return {};
    }
    std::string wanted = Env("LANGUAGE");
    if (wanted.empty()) {
        wanted = messages;
    }
    std::vector<std::string> out;
    const auto add = [&out](const std::string& language) {
        if (std::find(out.begin(), out.end(), language) == out.end()) {
            out.push_back(language);
        }
    };
    for (size_t start = 0; start <= wanted.size();) {
        size_t end = wanted.find(':', start);
        if (end == std::string::npos) {
            end = wanted.size();
        }
        const std::string language =
            LanguageOf(std::string_view(wanted).substr(start, end - start));
        // Moved on before the tests below; otherwise an empty part, as in "de::fr", would be read
        // again without end.
        start = end + 1;
        // The program's own text serves from here on, so later languages must not override it:
        // "de_AT:fr:en:it" gives de_AT, de, fr.
        if (language == "C" || language == "POSIX" || language.rfind("en", 0) == 0) {
            break;
        }
        if (language.empty()) {
            continue;
        }
        add(language);
        // The plain language follows its regional form as the fallback. Repeats are dropped, so
        // "de_DE:de_AT" gives de_DE, de, de_AT.
        if (const size_t underscore = language.find('_'); underscore != std::string::npos) {
            add(language.substr(0, underscore));
        }
    }
    return out;
}

std::vector<std::string> LoadTranslations(const std::string& folder, const std::string& name,
                                          const std::vector<std::string>& languages) {
    Catalogues& c = C();
    Uninstall(c);
    c.program.clear();
    c.qt.clear();
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    std::vector<std::string> found;
    for (const std::string& language : languages) {
        const QString suffix = QStringLiteral("_") + QString::fromStdString(language);
        if (auto t = Load(QString::fromStdString(folder), QString::fromStdString(name) + suffix)) {
            c.program.push_back(std::move(t));
            found.push_back(language);
        }
        // Kept even if the program has no catalogue for this language; only program catalogues
        // count in the result.
        if (auto t = Load(qtFolder, QStringLiteral("qt") + suffix)) {
            c.qt.push_back(std::move(t));
        }
    }
    // Before the application object exists this does nothing, so it must be called again once
    // there is one.
    InstallLoadedTranslations();
    TranslateSystemTexts(!found.empty());
    c.languages = found;
    return found;
}

std::vector<std::string> LoadedLanguages() {
    return C().languages;
}

std::string FindTranslationsFolder(const std::vector<std::string>& folders,
                                   const std::string& name) {
    for (const std::string& folder : folders) {
        // A catalogue for whichever language is enough, even one the user did not ask for; the
        // order of folders decides.
        const QStringList files =
            QDir(QString::fromStdString(folder))
                .entryList({QString::fromStdString(name) + "_*.qm"}, QDir::Files | QDir::Readable);
        if (!files.isEmpty()) {
            return folder;
        }
    }
    return {};
}

// Each catalogue is asked in order of preference, so a text missing from de_AT can still come from
// de. If none has it, the text itself is returned.
std::string Translate(const char* context, const std::string& text) {
    for (const auto& t : C().program) {
        const QString translated = t->translate(context, text.c_str());
        if (!translated.isEmpty()) {
            return translated.toStdString();
        }
    }
    return text;
}

void InstallLoadedTranslations() {
    Catalogues& c = C();
    // A repeated call changes nothing, so no translator is installed twice.
    if (c.installed || QCoreApplication::instance() == nullptr) {
        return;
    }
    // The translator installed last is asked first: the most wanted language goes in last.
    for (auto it = c.qt.rbegin(); it != c.qt.rend(); ++it) {
        QCoreApplication::installTranslator(it->get());
    }
    c.installed = true;
}

std::string CapitalizeFirst(const std::string& text) {
    QString s = QString::fromStdString(text);
    if (!s.isEmpty()) {
        // Working on a QString reaches letters beyond ASCII, so "ähnlich" becomes "Ähnlich", where
        // changing the first byte would break the UTF-8 text.
        s[0] = s[0].toUpper();
    }
    return s.toStdString();
}
