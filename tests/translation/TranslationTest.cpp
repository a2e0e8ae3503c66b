// SPDX-License-Identifier: GPL-3.0-or-later
// The user's language: which languages the environment asks for, the program's texts and the
// window system's own in them, and the English texts wherever a catalogue lacks one.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <libintl.h>

#include "app/AboutDlg.h"
#include "app/CommandLine.h"
#include "app/ViewerApp.h"
#include "platform/App.h"
#include "platform/MessageBox.h"
#include "platform/TestSeams.h"
#include "platform/Translation.h"
#include "resources/Strings.h"
#include "support/FixtureDisk.h"
#include "support/TempFolder.h"

namespace {

// Drives the translation layer from both ends: locale variables turned into a list of wished
// languages, and lists of languages turned into catalogues whose texts are read back through
// strings, buttons, the About box and the command line. The environment and the loaded catalogues
// belong to the whole process, so the fixture clears the first before a test and resets both after
// it. A test that needs the English texts reads them before its first LoadTranslations call. Most
// tests compare with literal texts; two compare catalogues with the English by counting
// placeholders instead.
constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one test and puts the old ones and the untranslated texts back.
class TranslationTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kLocaleVariables) {
            // The value is copied into a string before unsetenv, because the pointer from getenv
            // need not stay valid once the environment changes.
            const char* value = std::getenv(name);
            m_saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    // Runs after a failed ASSERT too, so a test that returns early leaves neither scripted boxes
    // nor a foreign language to the next one.
    void TearDown() override {
        StopScriptingMessageBoxes();
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        LoadTranslations({}, {}, {});
    }

private:
    // Old value by variable name. An empty optional means the variable was not set, which TearDown
    // must keep apart from one set to an empty text.
    std::map<std::string, std::optional<std::string>> m_saved;
};

// One environment and the languages it asks for, the most wanted first. A null pointer means the
// variable is not set at all.
struct LanguageCase {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::vector<std::string> expected;
};

// LC_ALL wins over LC_MESSAGES, which wins over LANG: with es_ES, it_IT and de_DE in them, the
// answer is es_ES and then es. Codeset and modifier are cut off and the bare language follows the
// regional one, so fr_FR@euro gives fr_FR, fr. LANGUAGE replaces that choice unless the locale is
// C or unset, and de_AT:de lists de just once.
TEST_F(TranslationTest, LanguagesComeFromTheEnvironmentAsTheCLibraryReadsThem) {
    const LanguageCase cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {}},
        {nullptr, nullptr, nullptr, "C", {}},
        {nullptr, nullptr, nullptr, "C.UTF-8", {}},
        {nullptr, nullptr, nullptr, "POSIX", {}},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", {}},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", {"de_DE", "de"}},
        {nullptr, nullptr, nullptr, "fr_FR@euro", {"fr_FR", "fr"}},
        {nullptr, nullptr, "it_IT.UTF-8", "de_DE.UTF-8", {"it_IT", "it"}},
        {nullptr, "es_ES.UTF-8", "it_IT.UTF-8", "de_DE.UTF-8", {"es_ES", "es"}},
        // LANGUAGE is a list of wishes, but a C locale means untranslated whatever it says.
        {"fr:de", nullptr, nullptr, "de_DE.UTF-8", {"fr", "de"}},
        {"fr:de", "C", nullptr, "de_DE.UTF-8", {}},
        {"de", nullptr, nullptr, "C.UTF-8", {}},
        {"fr", nullptr, nullptr, nullptr, {}},
        {"de_AT:de", nullptr, nullptr, "en_GB.UTF-8", {"de_AT", "de"}},
        // English is the texts as written: the languages after it are never reached.
        {"es:en_GB:de", nullptr, nullptr, "es_ES.UTF-8", {"es"}},
        {"en:de", nullptr, nullptr, "de_DE.UTF-8", {}},
    };
    for (const LanguageCase& c : cases) {
        // Must stay in the order of kLocaleVariables, since the loop below pairs the two arrays by
        // index.
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (size_t i = 0; i < std::size(kLocaleVariables); ++i) {
            if (values[i] != nullptr) {
                setenv(kLocaleVariables[i], values[i], 1);
            } else {
                // A null has to remove the variable, or the value of an earlier row would leak
                // into this one, such as LANGUAGE=fr:de into the row after it.
                unsetenv(kLocaleVariables[i]);
            }
        }
        EXPECT_EQ(UserLanguages(), c.expected)
            << "LANGUAGE=" << (c.language ? c.language : "")
            << " LC_ALL=" << (c.lcAll ? c.lcAll : "")
            << " LC_MESSAGES=" << (c.lcMessages ? c.lcMessages : "")
            << " LANG=" << (c.lang ? c.lang : "");
    }
}

TEST_F(TranslationTest, MessageBoxButtonsSpeakTheUsersLanguage) {
    struct Case {
        std::vector<std::string> languages;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {{}, {"&Yes", "&No", "Cancel"}},
        {{"de_DE", "de"}, {"&Ja", "&Nein", "Abbrechen"}},
        {{"fr"}, {"&Oui", "&Non", "Annuler"}},
        {{"es"}, {"&Sí", "&No", "Cancelar"}},
        {{"it"}, {"&Sì", "&No", "Annulla"}},
        // No catalogue for the first wish: the next one speaks.
        {{"xx", "de"}, {"&Ja", "&Nein", "Abbrechen"}},
    };
    for (const Case& c : cases) {
        // No folder is given for the program's own catalogues, so these button texts come from
        // those of the window system.
        LoadTranslations({}, "quillet", c.languages);
        EXPECT_EQ(MessageBoxButtonTexts(MbButtons::YesNoCancel), c.expected)
            << testing::PrintToString(c.languages);
    }
}

// What a user reads in one language: a message with its insert, a tooltip, the About box and the
// window system's own menu.
struct ShownTexts {
    std::string loadError;
    std::string exitTip;
    std::string aboutCaption;
    std::vector<std::string> aboutLines; // every line the box shows
    std::vector<std::string> systemMenu; // the items of its system menu
};

// The two strings can be read at once, but the About box has texts to read only while it runs. The
// posted action therefore fills the result from inside DoModal and then ends the box, which lets
// the function return.
ShownTexts TextsShown() {
    ShownTexts shown;
    shown.loadError = FormatString(IDS_LOAD_ERROR, "Roll1/IMG_0001.jpg");
    shown.exitTip = LoadString(IDS_TIP_EXIT);
    CAboutDlg about(nullptr);
    PostTestAction([&] {
        shown.aboutCaption = about.GetWindowText();
        for (CWnd* child : about.GetChildren()) {
            shown.aboutLines.push_back(TestShownText(child));
        }
        // Scripting has to begin before the key press that opens the system menu, and the recorded
        // items have to be copied before it is stopped.
        ScriptSystemMenu(0);
        TestKey(&about, VK_SPACE, false, true);
        // With no menu recorded the list stays empty and the caller's assertion reports it; back()
        // on an empty list would be undefined.
        if (!RecordedSystemMenus().empty()) {
            shown.systemMenu = RecordedSystemMenus().back();
        }
        StopScriptingSystemMenu();
        about.EndDialog(IDOK);
    });
    about.DoModal();
    return shown;
}

TEST_F(TranslationTest, ProgramTextsSpeakTheUsersLanguage) {
    struct Case {
        std::vector<std::string> languages;
        std::string loadError, exitTip, aboutCaption, aboutLine, restoreItem;
    };
    // The captions are built from the program's name as it runs, so the table holds only the words
    // around it.
    const std::string app = AfxGetAppName();
    const Case cases[] = {
        {{},
         "Error loading image: Roll1/IMG_0001.jpg.",
         "Exit the program",
         "About " + app + "...",
         "A viewer for rolls of photographs",
         "&Restore"},
        {{"de_DE", "de"},
         "Fehler beim Laden des Bildes: Roll1/IMG_0001.jpg.",
         "Programm beenden",
         "Über " + app + "...",
         "Ein Betrachter für Fotos aus dem Fotolabor",
         "Wieder&herstellen"},
        {{"fr"},
         "Erreur lors du chargement de l'image\u00a0: Roll1/IMG_0001.jpg.",
         "Quitter le programme",
         "À propos de " + app + "...",
         "Une visionneuse de pellicules photo",
         "&Restaurer"},
        {{"es"},
         "Error al cargar la imagen: Roll1/IMG_0001.jpg.",
         "Salir del programa",
         "Acerca de " + app + "...",
         "Un visor de carretes de fotos",
         "&Restaurar"},
        {{"it"},
         "Errore durante il caricamento dell'immagine: Roll1/IMG_0001.jpg.",
         "Esci dal programma",
         "Informazioni su " + app + "...",
         "Un visualizzatore di rullini fotografici",
         "&Ripristina"},
    };
    for (const Case& c : cases) {
        LoadTranslations(QUILLET_TRANSLATIONS_BUILT, "quillet", c.languages);
        // A new About box is built for each language after its catalogue is loaded, so its caption
        // and lines are made from that catalogue.
        const ShownTexts shown = TextsShown();
        const std::string which = testing::PrintToString(c.languages);
        EXPECT_EQ(shown.loadError, c.loadError) << which;
        EXPECT_EQ(shown.exitTip, c.exitTip) << which;
        EXPECT_EQ(shown.aboutCaption, c.aboutCaption) << which;
        // The line may stand anywhere in the box: its position is not part of the check, and the
        // whole list is printed on a failure.
        EXPECT_NE(std::find(shown.aboutLines.begin(), shown.aboutLines.end(), c.aboutLine),
                  shown.aboutLines.end())
            << which << ": " << testing::PrintToString(shown.aboutLines);
        // Fatal, because front() below needs at least one item.
        ASSERT_FALSE(shown.systemMenu.empty()) << which;
        EXPECT_EQ(shown.systemMenu.front(), c.restoreItem) << which;
    }
}

// Counts the places where `part` begins, moving on by one character after each find, so
// overlapping finds count too. In "a %1 b %1" the part "%1" is found at 2 and 7, giving 2; it
// would also be found inside "%10". `part` must not be empty, as an empty text is found at every
// position.
size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

TEST_F(TranslationTest, EveryTranslationKeepsThePlaceholdersAndLineBreaks) {
    std::map<int, std::string> english;
    // Collects the English texts by trying every number below 1000 and keeping those with a text.
    // This must come before the loop below loads a catalogue, or translations would be compared
    // with translations.
    for (int id = 0; id < 1000; ++id) {
        if (std::string text = LoadString(id); !text.empty()) {
            english[id] = std::move(text);
        }
    }
    // Keeps the test from passing on nothing: with an empty map the comparisons below would never
    // run.
    ASSERT_GT(english.size(), 40u);
    for (const char* language : {"de", "fr", "es", "it"}) {
        // One loaded catalogue is required for each language. Without it LoadString would give the
        // English text, which has the right placeholders by itself.
        ASSERT_EQ(LoadTranslations(QUILLET_TRANSLATIONS_BUILT, "quillet", {language}).size(), 1u);
        for (const auto& [id, text] : english) {
            const std::string translated = LoadString(id);
            for (const char* part : {"%1", "%2", "\n"}) {
                // Only the number of each part is compared, not its place, so a translation may
                // put its inserts in the order its grammar needs.
                EXPECT_EQ(Count(translated, part), Count(text, part))
                    << language << " string " << id << ": " << translated;
            }
        }
    }
}

// One catalogue covers three states of a text: translated, empty and absent. The translated one
// shows that the catalogue is in use, so the English of the other two is a fallback and not the
// result of a failed load.
TEST_F(TranslationTest, AnUnfinishedCatalogueFallsBackToEnglishTextByText) {
    ASSERT_EQ(LoadTranslations(QUILLET_PARTIAL_TRANSLATIONS, "quillet", {"de"}).size(), 1u);
    EXPECT_EQ(FormatString(IDS_LOAD_ERROR, "a.jpg"), "Fehler beim Laden des Bildes: a.jpg.");
    EXPECT_EQ(LoadString(IDS_TIP_NEXT), "Next image");       // begun, left empty
    EXPECT_EQ(LoadString(IDS_TIP_EXIT), "Exit the program"); // not in the catalogue
}

TEST_F(TranslationTest, NoCatalogueFolderNeverReadsTheCurrentDirectory) {
    // A disc the viewer starts on may hold files of any name.
    CTempFolder disc;
    // A real German catalogue under the name the loader looks for: had the current directory been
    // searched, the load would succeed and the tooltip would turn German.
    disc.WriteFile("quillet_de.qm",
                   ReadWholeFile(std::string(QUILLET_TRANSLATIONS_BUILT) + "/quillet_de.qm"));
    CCurrentDirectory here(disc.Path());
    EXPECT_TRUE(LoadTranslations({}, "quillet", {"de"}).empty());
    EXPECT_EQ(LoadString(IDS_TIP_EXIT), "Exit the program");
}

// Runs the command line with one argument under the loaded catalogues; returns the status.
struct CommandLineResult {
    int status;
    // The two streams are kept apart because the help is expected on the first and the refusals on
    // the second.
    std::string out, err;
};
// Each call makes its own application object and streams, so nothing written by one run shows up
// in the next.
CommandLineResult RunWith(const std::string& argument) {
    CViewerApp app;
    std::ostringstream out, err;
    char name[] = "/usr/bin/quillet";
    std::string arg = argument;
    // argv needs writable characters, hence the local copies of both texts. The closing null
    // follows the C convention and is not counted in the 2 passed as the argument count.
    char* argv[] = {name, arg.data(), nullptr};
    const int status = RunCommandLine(app, 2, argv, out, err);
    return {status, out.str(), err.str()};
}

// Each message is one sentence of its language, with its own quotes around the inserts; the
// C library's error text is in the same language.
TEST_F(TranslationTest, CommandLineSpeaksTheUsersLanguage) {
    struct Case {
        std::vector<std::string> languages;
        std::string usage, refusal, folderError, folderBox;
    };
    const Case cases[] = {
        {{},
         "Usage: quillet [--pick-folder] [FOLDER | PICTURE]\nShows the rolls",
         "quillet: unknown option '--slides'\nTry 'quillet --help'.\n",
         "quillet: cannot open the folder '/nonexistent/Fotos': No such file or directory\n",
         "Cannot open the folder '/nonexistent/Fotos': No such file or directory."},
        {{"de"},
         "Aufruf: quillet [--pick-folder] [ORDNER | BILD]\nZeigt die Filme",
         "quillet: unbekannte Option „--slides“\nWeitere Informationen mit „quillet --help“.\n",
         "quillet: der Ordner „/nonexistent/Fotos“ kann nicht geöffnet werden: Datei oder "
         "Verzeichnis nicht gefunden\n",
         "Der Ordner „/nonexistent/Fotos“ kann nicht geöffnet werden: Datei oder Verzeichnis "
         "nicht gefunden."},
        {{"fr"},
         "Utilisation\u00a0: quillet [--pick-folder] [DOSSIER | IMAGE]\nAffiche les pellicules",
         "quillet: option inconnue «\u00a0--slides\u00a0»\nEssayez «\u00a0quillet --help\u00a0».\n",
         "quillet: impossible d'ouvrir le dossier «\u00a0/nonexistent/Fotos\u00a0»\u00a0: Aucun "
         "fichier ou dossier de ce type\n",
         "Impossible d'ouvrir le dossier «\u00a0/nonexistent/Fotos\u00a0»\u00a0: Aucun fichier ou "
         "dossier de ce type."},
        {{"es"},
         "Uso: quillet [--pick-folder] [CARPETA | IMAGEN]\nMuestra los carretes",
         "quillet: opción desconocida «--slides»\nPruebe «quillet --help».\n",
         "quillet: no se puede abrir la carpeta «/nonexistent/Fotos»: No existe el fichero o el "
         "directorio\n",
         "No se puede abrir la carpeta «/nonexistent/Fotos»: No existe el fichero o el "
         "directorio."},
        {{"it"},
         "Uso: quillet [--pick-folder] [CARTELLA | IMMAGINE]\nMostra i rullini",
         "quillet: opzione sconosciuta «--slides»\nPer ulteriori informazioni, usa «quillet "
         "--help».\n",
         "quillet: impossibile aprire la cartella «/nonexistent/Fotos»: File o directory non "
         "esistente\n",
         "Impossibile aprire la cartella «/nonexistent/Fotos»: File o directory non esistente."},
    };
    // The C library follows LANGUAGE under any locale but C.
    setenv("LC_ALL", "C.UTF-8", 1);
    // Each round sets the language twice: LANGUAGE for the C library's error texts and
    // LoadTranslations for the program's own. If the two differed, the folder error would mix
    // languages within one sentence.
    for (const Case& c : cases) {
        const std::string which = testing::PrintToString(c.languages);
        // English has an empty list of catalogues but still needs a value here, or the C library
        // would keep the language of the round before.
        setenv("LANGUAGE", c.languages.empty() ? "en" : c.languages[0].c_str(), 1);
        // The C library keeps the texts it translated until it is told its catalogues changed.
        const std::string domain = textdomain(nullptr);
        // Naming the current domain again changes nothing about it, but makes libintl look its
        // texts up anew. The name is copied first because the library owns the text it returns.
        textdomain(domain.c_str());
        LoadTranslations(QUILLET_TRANSLATIONS_BUILT, "quillet", c.languages);
        ScriptMessageBoxes({}); // a refusal is also shown in a box
        const CommandLineResult help = RunWith("--help");
        // rfind from position 0 can match only at the very start, so this asks whether the help
        // begins with the usage text; the rest of it is not compared.
        EXPECT_EQ(help.out.rfind(c.usage, 0), 0u) << help.out;
        EXPECT_EQ(RunWith("--slides").err, c.refusal) << which;
        const CommandLineResult folder = RunWith("/nonexistent/Fotos");
        EXPECT_EQ(folder.status, kStatusFolder) << which;
        EXPECT_EQ(folder.err, c.folderError) << which;
        // Two boxes for each language: the refused option gives the first and the folder the
        // second, while the help gives none. The count holds in later rounds because scripting
        // anew at the top of the round also starts a new record.
        ASSERT_EQ(RecordedMessageBoxes().size(), 2u) << which;
        // The box has the same message as the error stream in another form: no program name in
        // front, a capital first letter and a full stop.
        EXPECT_EQ(RecordedMessageBoxes()[1].text, c.folderBox) << which;
    }
}

// Counts characters, not bytes: "Über" has five bytes, but the second byte of its Ü is 0x9C, which
// masks to 0x80 and is left out, giving 4. One column per character is assumed, which suits the
// languages tested here.
size_t Columns(const std::string& line) {
    // UTF-8: every byte but a continuation byte starts a character.
    return static_cast<size_t>(std::count_if(line.begin(), line.end(), [](char ch) {
        return (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    }));
}

// Splits at line feeds and drops them. Blank lines are kept as empty texts, but a line feed at the
// very end adds no further line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// A terminal of 80 columns shows the help unbroken, in every language, and no paragraph of it
// is left in English.
TEST_F(TranslationTest, HelpFitsSeventyNineColumnsAndIsTranslatedWhole) {
    // Taken before any catalogue is loaded; the translated lines are later searched for in this
    // list.
    const std::vector<std::string> english = Lines(RunWith("--help").out);
    for (const char* language : {"", "de", "fr", "es", "it"}) {
        // The empty name stands for English and becomes an empty list, not a list holding one
        // empty language.
        LoadTranslations(QUILLET_TRANSLATIONS_BUILT, "quillet",
                         *language != '\0' ? std::vector<std::string>{language}
                                           : std::vector<std::string>{});
        const std::vector<std::string> lines = Lines(RunWith("--help").out);
        // A help text cut short would satisfy the checks on its lines too easily, so a minimum
        // number of lines is asked for first.
        ASSERT_GT(lines.size(), 10u) << language;
        for (const std::string& line : lines) {
            EXPECT_LE(Columns(line), 79u) << language << ": " << line;
            if (*language != '\0' && !line.empty()) {
                // Each line is looked up among all the English ones, so one left untranslated is
                // found even when the text above it grew or shrank. A help line that reads the
                // same in both languages therefore fails. English itself and blank lines are
                // exempt, as they would match by nature.
                EXPECT_EQ(std::find(english.begin(), english.end(), line), english.end())
                    << language << " left in English: " << line;
            }
        }
    }
}

// Turns the five XML entities back into characters. The ampersand comes last so that nothing is
// decoded twice: "&amp;lt;" becomes "&lt;" and stays so, while decoding the ampersand first would
// end in "<".
std::string Unescaped(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, ch] : entities) {
        for (size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1)) {
            text.replace(at, std::strlen(entity), ch);
        }
    }
    return text;
}

// Every text of every catalogue, whatever part of the program asks for it: the placeholders
// the program fills in are all there, each once as often as in English.
TEST_F(TranslationTest, EveryCatalogueTextKeepsItsPlaceholders) {
    // Pairs a source with the translation right after it, with only white space between.
    // Attributes on the translation tag are accepted, but neither text may hold a tag of its own;
    // an entry of another shape is passed over.
    const std::regex message("<source>([^<]*)</source>\\s*<translation[^>]*>([^<]*)</translation>");
    for (const char* language : {"de", "fr", "es", "it"}) {
        // Reads the catalogue's source form, which lists the texts themselves, so those without a
        // string number are checked too.
        const std::string catalogue = ReadWholeFile(std::string(QUILLET_TRANSLATIONS_SOURCE) +
                                                    "/quillet_" + language + ".ts");
        size_t checked = 0;
        // The matches point into `catalogue`, which must outlive the loop; the iterator made
        // without arguments marks the end.
        for (std::sregex_iterator it(catalogue.begin(), catalogue.end(), message), end; it != end;
             ++it) {
            const std::string source = Unescaped((*it)[1]);
            const std::string translated = Unescaped((*it)[2]);
            if (translated.empty()) {
                continue; // unfinished: the English text is shown
            }
            for (const char* part : {"%1", "%2", "%3"}) {
                EXPECT_EQ(Count(translated, part), Count(source, part))
                    << language << ": " << source << " -> " << translated;
            }
            ++checked;
        }
        // Counts only the finished texts, so the test fails if the pattern stops matching the file
        // or if most of a catalogue is empty.
        EXPECT_GT(checked, 50u) << language;
    }
}

} // namespace
