/*
 * Turns the system's language settings into a list of codes without duplicates, most wanted first.
 * A list set by a test wins; otherwise desktop Unix reads the environment and other systems ask
 * SDL. Both ways pass each name through the same normaliser, and names it rejects come back empty
 * and are dropped on adding.
 */
#include "platform/services/SystemLocale.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace ct {

namespace {
// An empty list set here is still an answer (no languages); only nullopt lets the system be asked.
std::optional<std::vector<std::string>>& Override() {
    static std::optional<std::vector<std::string>> languages;
    return languages;
}

void AddOnce(std::vector<std::string>& list, std::string code) {
    if (code.empty()) return;
    for (const std::string& c : list)
        if (c == code) return;
    list.push_back(std::move(code));
}
}  // namespace

std::string SystemLocale::Normalise(const std::string& locale) {
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    if (name == "C" || name == "POSIX") return {};
    std::string out;
    for (char c : name) {
        const unsigned char u = static_cast<unsigned char>(c);
        // One digit or other sign rejects the whole name, so "es_419" gives "".
        if (c == '-' || c == '_')
            out += '_';
        else if (std::isalpha(u))
            out += static_cast<char>(std::tolower(u));
        else
            return {};
    }
    // A language code of two or three letters, perhaps a region after it.
    const size_t primary = out.find('_') == std::string::npos ? out.size() : out.find('_');
    // "de_at" has its underscore at 2 and passes; "english" counts 7 letters and fails, as does an
    // empty name with 0.
    if (primary < 2 || primary > 3) return {};
    return out;
}

std::vector<std::string> SystemLocale::FromEnvironment(const std::function<const char*(const char*)>& get) {
    auto value = [&get](const char* name) {
        const char* v = get(name);
        return std::string(v ? v : "");
    };
    // A variable that is set but empty counts as unset and lets the next one speak.
    std::string locale = value("LC_ALL");
    if (locale.empty()) locale = value("LC_MESSAGES");
    if (locale.empty()) locale = value("LANG");
    const std::string primary = Normalise(locale);
    std::vector<std::string> out;
    // gettext ignores LANGUAGE when the locale is C: the program then speaks its source language.
    if (primary.empty()) return out;
    const std::string list = value("LANGUAGE");
    // With "de:fr" the pieces start at 0 and 3, and start = 6 ends the loop. An empty list or a
    // trailing colon yields an empty piece, which AddOnce drops.
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(':', start);
        if (end == std::string::npos) end = list.size();
        AddOnce(out, Normalise(list.substr(start, end - start)));
        start = end + 1;
    }
    // The locale's own language goes last, unless LANGUAGE already named it.
    AddOnce(out, primary);
    return out;
}

std::vector<std::string> SystemLocale::PreferredLanguages() {
    if (Override()) return *Override();
#if defined(__unix__) && !defined(__EMSCRIPTEN__) && !defined(__ANDROID__) && !defined(__APPLE__)
    return FromEnvironment([](const char* name) { return std::getenv(name); });
#else
    std::vector<std::string> out;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        // SDL ends the array with an entry whose language is null.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            AddOnce(out, Normalise(name));
        }
        SDL_free(locales);
    }
    return out;
#endif
}

void SystemLocale::SetForTesting(std::optional<std::vector<std::string>> languages) {
    Override() = std::move(languages);
}

}  // namespace ct
