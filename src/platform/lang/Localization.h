#pragma once
// The player's language: every text a player reads is an entry of the catalogues in the
// assets' "lang" folder, named by a key. "crosstown.pot", the template, holds the English
// source text of every entry; each "<code>.po" beside it is one language's translation. An
// entry missing or out of date (fuzzy) in a translation is shown in English; a key that no
// catalogue knows is shown as the key itself and logged once.
//
// Header fields the game reads (besides the usual gettext ones):
//   Language: de                        the language's code, matched against the system's
//   X-Language-Name: Deutsch            its name as its speakers write it (the settings toggle)
//   Plural-Forms: nplurals=2; plural=(n != 1);
//   X-Number-Group-Separator: .         between groups of three digits (default ","); U+202F
//                                       names a character that cannot be seen
//   X-Number-Minimum-Grouping: 2        digits needed before the last group to group at all (default 1)
//
// The language in use is one per run; texts re-read their entry when Generation() changes.
// Used from the main thread (texts resolve when they are enabled, drawn or refreshed).
#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/lang/MessageFormat.h"
#include "platform/lang/PluralRule.h"

namespace ct {

struct PoEntry;
struct PoFile;

// Why a translation cannot stand for its source entry (its plural forms, or a placeholder
// missing or added), or "" when it can. `forms` is the language's number of plural forms.
std::string CheckTranslation(const PoEntry& source, const PoEntry& translation, int forms);

class Localization {
public:
    static constexpr const char* kFolder = "lang";
    static constexpr const char* kTemplate = "lang/crosstown.pot";

    struct Language {
        std::string code;  // "de"
        std::string name;  // "Deutsch"
        NumberStyle numbers;
        PluralRule plural;
    };

    static Localization& Instance();

    // Reads the template and every translation of the assets' folder, replacing what was read
    // before; the language in use stays when the new catalogues have it. Malformed catalogues
    // are a DataError. Lookups read the folder by themselves the first time.
    void Load();
    // Forgets the catalogues and goes back to the source language (tests).
    void Reset();

    // The source language first, then the translations by code.
    const std::vector<Language>& Languages();
    const Language& Current();
    // Switches by code or by name; false (and no change) when no catalogue has it.
    bool UseCode(std::string_view code);
    bool UseName(std::string_view name);
    // The code of the first of `preferred` (codes such as "de", "fr") that a catalogue has, else
    // the source language's.
    std::string BestMatch(const std::vector<std::string>& preferred);

    // Changes whenever the language or the catalogues change; never 0.
    static unsigned Generation() { return generation_; }

    // The entry's text in the language in use with its placeholders filled. Plural entries
    // choose their form by the first whole-number argument.
    std::string Translate(std::string_view key, std::span<const TextArg> args = {});
    bool Has(std::string_view key);
    // A pattern of the program's own ("<color=red>{0}</color>/{1}"), numbers in the language's style.
    std::string Format(std::string_view pattern, std::span<const TextArg> args);
    std::string Number(long long n);

    // Keys asked for that no catalogue has, since the last Load or Reset.
    const std::set<std::string, std::less<>>& MissingKeys() const { return missing_; }
    // What the last Load found wrong with the translations, one line each ("assets/lang/de.po:
    // line 40: \"menu.play\": not translated"); such entries are shown in English.
    const std::vector<std::string>& Problems() const { return problems_; }

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Per key, the text of each plural form (one for plain entries).
    using Table = std::unordered_map<std::string, std::vector<std::string>, KeyHash, std::equal_to<>>;

    void EnsureLoaded();
    void AddTranslation(const PoFile& po, const PoFile& source);
    const std::string* Pick(const Table& table, std::string_view key, const PluralRule& rule,
                            std::span<const TextArg> args) const;

    bool loaded_ = false;
    std::vector<Language> languages_;  // [0] is the source
    std::vector<Table> tables_;        // per language; [0] holds the source texts
    size_t current_ = 0;
    std::set<std::string, std::less<>> missing_;
    std::vector<std::string> problems_;
    static unsigned generation_;
};

}  // namespace ct
