// The user's language: which languages the environment asks for, and the window system's own
// texts in them.
#include <cstdlib>
#include <map>
#include <optional>

#include <gtest/gtest.h>

#include "platform/MessageBox.h"
#include "platform/Translation.h"

namespace {

constexpr const char* kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// Sets the locale variables for one test and puts the old ones and the untranslated texts back.
class TranslationTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            m_saved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    void TearDown() override {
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
    std::map<std::string, std::optional<std::string>> m_saved;
};

struct LanguageCase {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    std::vector<std::string> expected;
};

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
        {"fr", nullptr, nullptr, nullptr, {}},
        {"de_AT:de", nullptr, nullptr, "en_GB.UTF-8", {"de_AT", "de"}},
        // English is the texts as written: the languages after it are never reached.
        {"es:en_GB:de", nullptr, nullptr, "es_ES.UTF-8", {"es"}},
        {"en:de", nullptr, nullptr, "de_DE.UTF-8", {}},
    };
    for (const LanguageCase& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        for (size_t i = 0; i < std::size(kLocaleVariables); ++i) {
            if (values[i] != nullptr) {
                setenv(kLocaleVariables[i], values[i], 1);
            } else {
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
        LoadTranslations({}, "quillet", c.languages);
        EXPECT_EQ(MessageBoxButtonTexts(MbButtons::YesNoCancel), c.expected)
            << testing::PrintToString(c.languages);
    }
}

} // namespace
