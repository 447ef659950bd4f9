#pragma once
// The languages the player's system asks for, most wanted first, as lower-case codes with the
// region after an underscore: "de_at", "fr", "en_us". On Linux that is the environment the way
// gettext reads it: LANGUAGE's list, then the first of LC_ALL, LC_MESSAGES and LANG; a "C" or
// "POSIX" locale asks for no language at all. The browser and other systems answer through
// SDL's list of preferred locales.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ct {

class SystemLocale {
public:
    static std::vector<std::string> PreferredLanguages();

    // The environment's answer, read through `get` (getenv in the game).
    static std::vector<std::string> FromEnvironment(const std::function<const char*(const char*)>& get);
    // "de_DE.UTF-8@euro" -> "de_de"; "" for C, POSIX and what is not a locale name.
    static std::string Normalise(const std::string& locale);

    // Tests decide what the system asks for; nullopt asks the system again.
    static void SetForTesting(std::optional<std::vector<std::string>> languages);
};

}  // namespace ct
