// The system's languages, read from the environment the way gettext reads it.
#include "platform/services/SystemLocale.h"

#include <gtest/gtest.h>

#include <map>

namespace ct {
namespace {

// LC_ALL wins over LC_MESSAGES, which wins over LANG. LANGUAGE, when read, replaces the single
// result with a list split at colons, and the empty entry in "fr:es_MX::de_AT" is skipped. Codeset
// and modifier are cut off and the rest is lowercased, so "es_ES@euro" becomes "es_es".
TEST(SystemLocaleTest, EnvironmentGivesTheLanguagesInGettextsOrder) {
    using Env = std::map<std::string, std::string>;
    const struct {
        Env env;
        std::vector<std::string> expected;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, {"de_de"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR.UTF-8"}}, {"fr_fr"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "es_ES@euro"}}, {"es_es"}},
        {{{"LANG", "de_AT.UTF-8"}, {"LANGUAGE", "fr:es_MX::de_AT"}}, {"fr", "es_mx", "de_at"}},
        // A C locale asks for the program's own language: LANGUAGE is not read then.
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {{{"LC_ALL", "POSIX"}, {"LANG", "fr_FR"}}, {}},
        {{}, {}},
        {{{"LANG", "not a locale!"}}, {}},
    };
    for (const auto& c : cases) {
        auto get = [&c](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        // Names the variables in a failure message, since the cases have no names of their own.
        std::string described;
        for (const auto& [k, v] : c.env) described += k + "=" + v + " ";
        EXPECT_EQ(SystemLocale::FromEnvironment(get), c.expected) << described;
    }
}

TEST(SystemLocaleTest, TestsDecideWhatTheSystemAsksFor) {
    SystemLocale::SetForTesting(std::vector<std::string>{"fr_ca"});
    EXPECT_EQ(SystemLocale::PreferredLanguages(), std::vector<std::string>{"fr_ca"});
    // The list set above is static state that would outlast this test, so it is taken back here.
    SystemLocale::SetForTesting(std::nullopt);
}

}  // namespace
}  // namespace ct
