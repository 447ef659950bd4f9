/*
 * Loads the text catalogues and answers lookups from them in the language in use. Load reads the
 * template into slot 0 of two parallel vectors, languages_ and tables_, and AddTranslation appends
 * one slot to both for each translation, so a single index, current_, serves both. Entries that
 * fail their check are kept with no forms, which makes Pick return null and Translate fall back to
 * slot 0. The public lookups call EnsureLoaded first, so slot 0 exists whenever they index it.
 * Changes of language or catalogues raise generation_, which tells holders of resolved text to ask
 * again.
 */
#include "platform/lang/Localization.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Log.h"
#include "platform/lang/PoFile.h"
#include "platform/scene/Assets.h"
#include "platform/scene/DataError.h"

namespace ct {

unsigned Localization::generation_ = 1;

namespace {

constexpr const char* kEnglishPlural = "nplurals=2; plural=(n != 1);";

// Brings codes to one spelling, so "pt-BR" and "pt_BR" both become "pt_br". The cast to unsigned
// char matters because tolower is undefined for negative values.
std::string Lower(std::string s) {
    for (char& c : s) c = c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The language part of a code: "pt_br" -> "pt".
std::string_view Primary(std::string_view code) {
    // Without an underscore, find gives npos and substr keeps the whole code.
    return code.substr(0, code.find('_'));
}

std::string Where(const PoFile& po, const PoEntry& e) {
    return po.displayName + ": line " + std::to_string(e.line) + ": \"" + e.Key() + "\": ";
}

// Sorted and without repeats, so {1}, {0}, {1} gives 0, 1. The binary searches in CheckTranslation
// depend on the order.
std::vector<int> SortedPlaceholders(std::string_view text) {
    std::vector<int> p = PlaceholdersIn(text);
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    return p;
}

}  // namespace

// Returns the first reason found. The plural shape is compared before the placeholders, and the
// number of forms matters only for plural entries.
std::string CheckTranslation(const PoEntry& source, const PoEntry& translation, int forms) {
    if (source.idPlural.has_value() != translation.idPlural.has_value())
        return source.idPlural ? "the source has plural forms, the translation has none"
                               : "the translation has plural forms, the source has none";
    if (source.idPlural && static_cast<int>(translation.strs.size()) != forms)
        return "expected " + std::to_string(forms) + " plural forms, found " +
               std::to_string(translation.strs.size());
    // Every form must use the placeholders the source uses, no fewer and no more.
    std::vector<int> expected = SortedPlaceholders(source.id);
    // A plural entry expects the union of both source texts: with "One coin" and "{0} coins", each
    // translated form must hold {0}, the singular one too.
    if (source.idPlural) {
        std::vector<int> plural = SortedPlaceholders(*source.idPlural);
        expected.insert(expected.end(), plural.begin(), plural.end());
        std::sort(expected.begin(), expected.end());
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
    }
    for (const std::string& form : translation.strs) {
        const std::vector<int> found = SortedPlaceholders(form);
        for (int k : expected)
            if (!std::binary_search(found.begin(), found.end(), k))
                return "{" + std::to_string(k) + "} is missing";
        for (int k : found)
            if (!std::binary_search(expected.begin(), expected.end(), k))
                return "{" + std::to_string(k) + "} is not in the source text";
    }
    return {};
}

namespace {

// The separator as written, or as "U+202F" for a character that cannot be seen (French writes a
// narrow no-break space).
std::string SeparatorOf(const PoFile& po, const std::string& value) {
    // A bare "U+" is shorter than three characters and is returned as written, so stoul below has
    // at least one digit to read.
    if (value.size() < 3 || (value.rfind("U+", 0) != 0 && value.rfind("u+", 0) != 0)) return value;
    const std::string digits = value.substr(2);
    // Six hex digits at most also keep stoul from overflowing and throwing an exception of its
    // own.
    if (digits.size() > 6 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw DataError(po.displayName, "header", "X-Number-Group-Separator: expected a character or U+XXXX");
    const unsigned long cp = std::stoul(digits, nullptr, 16);
    // Surrogates (d800 to dfff) are no characters by themselves and have no valid UTF-8 form.
    if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff))
        throw DataError(po.displayName, "header", "X-Number-Group-Separator: not a character");
    // Encodes the code point as UTF-8, in one to four bytes. 202F takes the three-byte branch: e0
    // | 2, 80 | 0 and 80 | 2f give e2 80 af.
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
    return out;
}

Localization::Language LanguageOf(const PoFile& po, bool isSource) {
    Localization::Language lang;
    lang.code = Lower(po.HeaderField("Language"));
    lang.name = po.HeaderField("X-Language-Name");
    // Only the source may leave out its code and name. This also covers a template that could not
    // be read, whose header is empty.
    if (isSource) {
        if (lang.code.empty()) lang.code = "en";
        if (lang.name.empty()) lang.name = "English";
    } else {
        if (lang.code.empty())
            throw DataError(po.displayName, "header", "Language: expected the language's code");
        if (lang.name.empty())
            throw DataError(po.displayName, "header",
                            "X-Language-Name: expected the language's own name for it");
    }
    std::string rule = po.HeaderField("Plural-Forms");
    std::string why;
    if (rule.empty()) rule = kEnglishPlural;
    if (auto parsed = PluralRule::Parse(rule, &why))
        lang.plural = *parsed;
    else
        throw DataError(po.displayName, "header", "Plural-Forms: " + why);
    // Asks whether the field is present, not whether it has text, so an empty value still replaces
    // the default separator.
    if (po.header.count("X-Number-Group-Separator"))
        lang.numbers.groupSeparator = SeparatorOf(po, po.HeaderField("X-Number-Group-Separator"));
    if (std::string min = po.HeaderField("X-Number-Minimum-Grouping"); !min.empty()) {
        if (min.size() != 1 || min[0] < '1' || min[0] > '4')
            throw DataError(po.displayName, "header", "X-Number-Minimum-Grouping: expected 1 to 4");
        lang.numbers.minimumGroupingDigits = min[0] - '0';
    }
    return lang;
}

}  // namespace

Localization& Localization::Instance() {
    static Localization instance;
    return instance;
}

void Localization::Load() {
    // Remembered by code, not by index, because the new catalogues may come in another order.
    const std::string keep = loaded_ && current_ < languages_.size() ? languages_[current_].code : "";
    std::vector<Language> languages;
    std::vector<Table> tables;
    problems_.clear();
    missing_.clear();

    PoFile source;
    source.displayName = Assets::DisplayName(kTemplate);
    if (std::optional<std::string> text = Assets::ReadText(kTemplate))
        source = ReadPoFile(*text, source.displayName);
    else
        LogLine("Localization: cannot read ", source.displayName, "; texts show their keys");
    languages.push_back(LanguageOf(source, true));
    Table& base = tables.emplace_back();
    // The source's forms are its own ids: one for a plain entry, singular then plural for the
    // others.
    for (const PoEntry& e : source.entries) {
        std::vector<std::string> forms{e.id};
        if (e.idPlural) forms.push_back(*e.idPlural);
        base.emplace(e.Key(), std::move(forms));
    }

    // A malformed translation leaves what was loaded before as it was.
    std::swap(languages_, languages);
    // AddTranslation works on the members, so the new vectors go in now and the locals hold the
    // old ones until every file has been read.
    std::swap(tables_, tables);
    try {
        for (const std::string& file : Assets::List(kFolder, ".po")) {
            std::optional<std::string> text = Assets::ReadText(file);
            if (!text) throw DataError(Assets::DisplayName(file), "", "cannot read the file");
            AddTranslation(ReadPoFile(*text, Assets::DisplayName(file)), source);
        }
    } catch (...) {
        // Both vectors go back together; current_ has not been touched yet, so it still fits them.
        std::swap(languages_, languages);
        std::swap(tables_, tables);
        throw;
    }
    // The source's entries missing from a translation.
    for (size_t i = 1; i < languages_.size(); ++i)
        for (const PoEntry& e : source.entries)
            if (!tables_[i].count(e.Key()))
                problems_.push_back(languages_[i].code + ": \"" + e.Key() + "\": no translation");

    // Falls back to the source language when the new catalogues lack the old code.
    current_ = 0;
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].code == keep) current_ = i;
    loaded_ = true;
    // Raised even when the language stays the same, since its texts may have changed.
    ++generation_;
    if (!problems_.empty())
        LogLine("Localization: ", problems_.size(),
                " entries are shown in English (first: ", problems_.front(), ")");
}

void Localization::AddTranslation(const PoFile& po, const PoFile& source) {
    Language lang = LanguageOf(po, false);
    // The source is in languages_ already, so a translation with the source's code is refused as
    // well.
    for (const Language& other : languages_)
        if (other.code == lang.code)
            throw DataError(po.displayName, "header", "Language: " + lang.code + " has a catalogue already");
    Table table;
    std::unordered_map<std::string_view, const PoEntry*> sources;
    for (const PoEntry& e : source.entries) sources.emplace(e.Key(), &e);
    for (const PoEntry& e : po.entries) {
        auto it = sources.find(e.Key());
        if (it == sources.end()) {
            problems_.push_back(Where(po, e) + "not in the template");
            continue;
        }
        if (!e.IsTranslated()) {
            problems_.push_back(Where(po, e) + (e.fuzzy ? "fuzzy (out of date)" : "not translated"));
            // The empty list makes Pick fall back to the source, while the key still counts as
            // present and Load does not report it a second time.
            table.emplace(e.Key(), std::vector<std::string>());  // present, shown in English
            continue;
        }
        if (std::string why = CheckTranslation(*it->second, e, lang.plural.Forms()); !why.empty()) {
            problems_.push_back(Where(po, e) + why);
            table.emplace(e.Key(), std::vector<std::string>());
            continue;
        }
        table.emplace(e.Key(), e.strs);
    }
    // Appended only after the whole file has passed, and to both vectors, to keep their indexes in
    // step.
    languages_.push_back(std::move(lang));
    tables_.push_back(std::move(table));
}

// With loaded_ false, the next lookup reads the folder again and starts in the source language.
void Localization::Reset() {
    loaded_ = false;
    languages_.clear();
    tables_.clear();
    current_ = 0;
    missing_.clear();
    problems_.clear();
    ++generation_;
}

void Localization::EnsureLoaded() {
    if (!loaded_) Load();
}

const std::vector<Localization::Language>& Localization::Languages() {
    EnsureLoaded();
    return languages_;
}

const Localization::Language& Localization::Current() {
    EnsureLoaded();
    return languages_[current_];
}

bool Localization::UseCode(std::string_view code) {
    EnsureLoaded();
    const std::string wanted = Lower(std::string(code));
    for (size_t i = 0; i < languages_.size(); ++i)
        if (languages_[i].code == wanted) {
            // Choosing the language already in use succeeds without making every text resolve
            // again.
            if (i != current_) {
                current_ = i;
                ++generation_;
            }
            return true;
        }
    return false;
}

bool Localization::UseName(std::string_view name) {
    EnsureLoaded();
    // An empty name matches nothing; a match goes through UseCode, which does the switching.
    for (const Language& lang : languages_)
        if (!name.empty() && lang.name == name) return UseCode(lang.code);
    return false;
}

// The order of preference outweighs exactness: for "de_at", "fr" with both "de" and "fr" loaded,
// the answer is "de". Within one preference, an exact code wins over a shared primary part.
std::string Localization::BestMatch(const std::vector<std::string>& preferred) {
    EnsureLoaded();
    for (const std::string& p : preferred) {
        const std::string wanted = Lower(p);
        for (const Language& lang : languages_)
            if (lang.code == wanted) return lang.code;
        // "de_at" is served by "de", and "pt" by the first "pt_..." there is.
        for (const Language& lang : languages_)
            if (Primary(lang.code) == Primary(wanted)) return lang.code;
    }
    return languages_[0].code;
}

// Returns null for an unknown key or an entry without forms. The result points into the table, so
// it lasts only until the catalogues are replaced.
const std::string* Localization::Pick(const Table& table, std::string_view key, const PluralRule& rule,
                                      std::span<const TextArg> args) const {
    auto it = table.find(key);
    if (it == table.end() || it->second.empty()) return nullptr;
    const std::vector<std::string>& forms = it->second;
    if (forms.size() == 1) return &forms[0];
    // Without a whole-number argument the count is 1.
    long long n = 1;
    for (const TextArg& a : args)
        if (const long long* v = std::get_if<long long>(&a)) {
            n = *v;
            break;
        }
    const size_t form = static_cast<size_t>(rule.FormFor(n));
    // The rule may name more forms than the entry has, as when a template's header declares three
    // but its entries hold two; the last form then stands in.
    return &forms[std::min(form, forms.size() - 1)];
}

bool Localization::Has(std::string_view key) {
    EnsureLoaded();
    return tables_[0].find(key) != tables_[0].end();
}

std::string Localization::Translate(std::string_view key, std::span<const TextArg> args) {
    EnsureLoaded();
    const std::string* text = Pick(tables_[current_], key, languages_[current_].plural, args);
    // The fallback uses the source's own plural rule, because the form number must fit the table
    // it indexes.
    if (!text) text = Pick(tables_[0], key, languages_[0].plural, args);
    if (!text) {
        // insert reports whether the key is new, so a text asked for repeatedly is logged once.
        if (missing_.insert(std::string(key)).second) LogLine("Localization: no text for \"", key, "\"");
        return std::string(key);
    }
    // Numbers follow the language in use even when the text itself fell back to the source.
    return FormatMessage(*text, args, languages_[current_].numbers);
}

std::string Localization::Format(std::string_view pattern, std::span<const TextArg> args) {
    EnsureLoaded();
    return FormatMessage(pattern, args, languages_[current_].numbers);
}

std::string Localization::Number(long long n) {
    EnsureLoaded();
    return FormatNumber(n, languages_[current_].numbers);
}

}  // namespace ct
