// The shipped catalogues: every language has every text, with the placeholders of its English
// source; every key that scenes, templates and code name is in the template; and the fonts have
// a glyph for every character of every language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/lang/Localization.h"
#include "platform/lang/PoFile.h"
#include "platform/scene/Assets.h"
#include "platform/text/TextRenderer.h"

namespace ct {
namespace {

PoFile Read(const std::string& relative) {
    std::optional<std::string> text = Assets::ReadText(relative);
    EXPECT_TRUE(text) << relative;
    return ReadPoFile(text.value_or(""), Assets::DisplayName(relative));
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CatalogueTest, EveryLanguageHasEveryTextWithItsPlaceholders) {
    Localization& lang = Localization::Instance();
    lang.Load();
    std::vector<std::string> names;
    for (const auto& l : lang.Languages()) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Deutsch", "Español", "Français"}));
    // A missing, empty or fuzzy translation, a placeholder lost or added, plural forms that do
    // not match the language's rule, an entry the template no longer has.
    std::string problems;
    for (const std::string& p : lang.Problems()) problems += p + "\n";
    EXPECT_TRUE(lang.Problems().empty()) << problems;

    // Entries with placeholders say so, so that translators' tools check them too.
    for (const PoEntry& e : Read(Localization::kTemplate).entries) {
        const bool placeholders =
            !PlaceholdersIn(e.id).empty() || (e.idPlural && !PlaceholdersIn(*e.idPlural).empty());
        const bool flagged = std::find(e.flags.begin(), e.flags.end(), "csharp-format") != e.flags.end();
        EXPECT_EQ(placeholders, flagged) << e.Key();
    }
}

// Every key in the scenes and templates: texts, the tips' titles and infos, the upgrades'.
void KeysIn(const Json& j, std::set<std::string>& keys) {
    if (j.is_array())
        for (const Json& v : j) KeysIn(v, keys);
    if (!j.is_object()) return;
    const std::string type = j.value("type", "");
    if (type == "Text" && j.contains("key")) keys.insert(j["key"].get<std::string>());
    if (type == "InfoTipsMenu")
        for (const char* list : {"titles", "infos"})
            for (const Json& k : j.value(list, Json::array())) keys.insert(k.get<std::string>());
    if (type == "Shop")
        for (const Json& item : j.value("shop_items", Json::array())) keys.insert(item.value("info", ""));
    for (const auto& [name, value] : j.items()) KeysIn(value, keys);
}

TEST(CatalogueTest, EveryKeyThatDataAndCodeNameIsInTheTemplate) {
    Localization& lang = Localization::Instance();
    std::set<std::string> inData;
    for (const auto& file : std::filesystem::recursive_directory_iterator(Assets::Root()))
        if (file.path().extension() == ".json") KeysIn(Json::parse(ReadAll(file.path())), inData);
    EXPECT_GT(inData.size(), 80u);
    for (const std::string& key : inData) EXPECT_TRUE(lang.Has(key)) << "scene data names \"" << key << "\"";

    // Code names keys as literals ("card.needs_stars"); every literal that starts like a key
    // of the template must be one.
    std::set<std::string> prefixes;
    for (const PoEntry& e : Read(Localization::kTemplate).entries)
        prefixes.insert(e.Key().substr(0, e.Key().find('.')));
    std::string alternatives;
    for (const std::string& p : prefixes) alternatives += (alternatives.empty() ? "" : "|") + p;
    const std::regex literal("\"((?:" + alternatives + ")\\.[a-z0-9_.]+)\"");
    int named = 0;
    const std::filesystem::path src = std::filesystem::path(Assets::Root()) / ".." / "src";
    for (const auto& file : std::filesystem::recursive_directory_iterator(src)) {
        if (file.path().extension() != ".cpp") continue;
        const std::string code = ReadAll(file.path());
        for (auto it = std::sregex_iterator(code.begin(), code.end(), literal); it != std::sregex_iterator();
             ++it) {
            ++named;
            EXPECT_TRUE(lang.Has((*it)[1].str()))
                << file.path().filename() << " names \"" << (*it)[1] << "\"";
        }
    }
    EXPECT_GE(named, 15) << "the game's code was read";
}

TEST(CatalogueTest, TheFontsDrawEveryCharacterOfEveryLanguage) {
    TextRenderer fonts(nullptr);
    ASSERT_TRUE(fonts.IsReady());
    std::vector<std::string> files{Localization::kTemplate};
    for (const std::string& f : Assets::List(Localization::kFolder, ".po")) files.push_back(f);
    std::string everything;
    for (const std::string& file : files) {
        const PoFile po = Read(file);
        for (const PoEntry& e : po.entries) {
            everything += e.id + e.idPlural.value_or("");
            for (const std::string& s : e.strs) everything += s;
        }
        everything += po.HeaderField("X-Language-Name");
    }
    for (bool bold : {false, true}) {
        const std::u32string missing = fonts.MissingGlyphs(everything, bold);
        std::ostringstream codes;
        for (char32_t c : missing) codes << " U+" << std::hex << std::uppercase << static_cast<unsigned>(c);
        EXPECT_TRUE(missing.empty()) << (bold ? "bold" : "regular") << " font lacks" << codes.str();
    }
    // The check itself sees a character the fonts lack (a CJK ideograph).
    EXPECT_EQ(fonts.MissingGlyphs("a\u6f22b", false), std::u32string(U"\u6f22"));
}

}  // namespace
}  // namespace ct
