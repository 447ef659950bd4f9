/*
 * Turns markup into runs of text that share one colour and weight. Tokenize splits the string into
 * text and tags, MatchTags marks tags without a partner as literal, and ParseRichText walks the
 * tokens with a colour stack and a bold depth. That order matters: the walk pops the colour stack
 * without a check and counts on MatchTags having left properly nested pairs. Tokens are views into
 * the caller's markup, while the finished runs own their text.
 */
#include "platform/text/RichText.h"

#include <array>
#include <cctype>

namespace ct {

namespace {

struct NamedColor {
    std::string_view name;
    unsigned rgb;
};

// The usual web colour names.
constexpr std::array<NamedColor, 24> kNamedColors{{
    {"red", 0xff0000},    {"green", 0x008000},  {"blue", 0x0000ff},    {"white", 0xffffff},
    {"black", 0x000000},  {"yellow", 0xffff00}, {"orange", 0xffa500},  {"grey", 0x808080},
    {"gray", 0x808080},   {"cyan", 0x00ffff},   {"magenta", 0xff00ff}, {"purple", 0x800080},
    {"brown", 0xa52a2a},  {"lime", 0x00ff00},   {"navy", 0x000080},    {"silver", 0xc0c0c0},
    {"maroon", 0x800000}, {"olive", 0x808000},  {"teal", 0x008080},    {"aqua", 0x00ffff},
    {"fuchsia", 0xff00ff}, {"darkblue", 0x0000a0}, {"lightblue", 0xadd8e6}, {"pink", 0xffc0cb},
}};

// The casts matter for bytes above 0x7f: tolower is undefined for the negative values a signed
// char would give.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower((unsigned char)c));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class TagKind { Color, Bold };

struct Tag {
    TagKind kind;
    bool closing;
    Color color;
};

// Reads "<...>" at the start of `s` as one of our tags.
std::optional<Tag> ReadTag(std::string_view inner) {
    if (EqualsIgnoreCase(inner, "b")) return Tag{TagKind::Bold, false, {}};
    if (EqualsIgnoreCase(inner, "/b")) return Tag{TagKind::Bold, true, {}};
    if (EqualsIgnoreCase(inner, "/color")) return Tag{TagKind::Color, true, {}};
    // An unreadable colour makes the whole tag plain text. Its closing tag then finds no partner
    // in MatchTags and is shown as written too.
    if (inner.size() > 6 && EqualsIgnoreCase(inner.substr(0, 6), "color=")) {
        if (auto c = ParseRichTextColor(inner.substr(6))) return Tag{TagKind::Color, false, *c};
    }
    return std::nullopt;
}

// A piece of the markup: literal text or a recognised tag.
struct Token {
    std::string_view text;
    std::optional<Tag> tag;
    bool literal = false;  // a tag that found no partner: shown as text
};

std::vector<Token> Tokenize(std::string_view s) {
    std::vector<Token> tokens;
    size_t i = 0, textStart = 0;
    auto flushText = [&](size_t end) {
        if (end > textStart) tokens.push_back({s.substr(textStart, end - textStart), std::nullopt});
    };
    while (i < s.size()) {
        if (s[i] == '<') {
            size_t close = s.find('>', i + 1);
            size_t nextOpen = s.find('<', i + 1);
            // A '<' followed by another '<' before the next '>' cannot start a tag, so in "a < b"
            // ahead of a real tag the first sign stays text and the scan still reaches the tag.
            if (close != std::string_view::npos && (nextOpen == std::string_view::npos || close < nextOpen)) {
                if (auto tag = ReadTag(s.substr(i + 1, close - i - 1))) {
                    flushText(i);
                    tokens.push_back({s.substr(i, close - i + 1), tag});
                    // Text restarts after the '>'. A '<' that is no tag leaves textStart alone and
                    // so stays joined to the text around it.
                    i = textStart = close + 1;
                    continue;
                }
            }
        }
        ++i;
    }
    flushText(s.size());
    return tokens;
}

// Pairs opening and closing tags; a closing tag that does not close the innermost open tag,
// and an opening tag never closed, become literal text.
void MatchTags(std::vector<Token>& tokens) {
    // Indices of opening tags still waiting, innermost last. For opening b, opening color, x,
    // closing b, closing color: the closing b meets color on top and turns literal, the closing
    // color pops color, and the b left over turns literal, so only the colour applies.
    std::vector<size_t> open;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!tokens[i].tag) continue;
        if (!tokens[i].tag->closing) {
            open.push_back(i);
        } else if (!open.empty() && tokens[open.back()].tag->kind == tokens[i].tag->kind) {
            open.pop_back();
        } else {
            tokens[i].literal = true;
        }
    }
    for (size_t i : open) tokens[i].literal = true;
}

}  // namespace

std::optional<Color> ParseRichTextColor(std::string_view v) {
    // Needs two characters, so a lone quote is not taken as both ends of a pair. An empty quoted
    // value fails just below.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (v.empty()) return std::nullopt;
    if (v.front() == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        int digits[8];
        for (size_t k = 0; k < hex.size(); ++k)
            if ((digits[k] = HexDigit(hex[k])) < 0) return std::nullopt;
        // Channels that are not given stay 1, so #rgb and #rrggbb are opaque.
        float ch[4] = {1, 1, 1, 1};
        bool shortForm = hex.size() <= 4;
        int channels = int(shortForm ? hex.size() : hex.size() / 2);
        for (int k = 0; k < channels; ++k) {
            // A short digit is doubled, as f * 17 = 255 equals ff. In #ff000080 the last pair
            // gives 8 * 16 + 0 = 128, an alpha of about 0.5.
            int value = shortForm ? digits[k] * 17 : digits[2 * k] * 16 + digits[2 * k + 1];
            ch[k] = float(value) / 255.0f;
        }
        return Color{ch[0], ch[1], ch[2], ch[3]};
    }
    for (const auto& named : kNamedColors) {
        if (EqualsIgnoreCase(v, named.name))
            return Color{float((named.rgb >> 16) & 0xff) / 255.0f, float((named.rgb >> 8) & 0xff) / 255.0f,
                         float(named.rgb & 0xff) / 255.0f, 1.0f};
    }
    return std::nullopt;
}

std::vector<RichTextRun> ParseRichText(std::string_view markup) {
    std::vector<Token> tokens = Tokenize(markup);
    MatchTags(tokens);
    std::vector<RichTextRun> runs;
    std::vector<Color> colors;
    int boldDepth = 0;
    auto append = [&](std::string_view text) {
        if (text.empty()) return;
        bool hasColor = !colors.empty();
        Color color = hasColor ? colors.back() : Color{};
        bool bold = boldDepth > 0;
        // Text in the style of the last run joins it, which keeps neighbouring runs different even
        // around an empty tag pair. The colour counts only when both are tagged.
        if (!runs.empty() && runs.back().hasColor == hasColor && runs.back().bold == bold &&
            (!hasColor || runs.back().color == color)) {
            runs.back().text += text;
            return;
        }
        runs.push_back({std::string(text), color, hasColor, bold});
    };
    for (const Token& t : tokens) {
        if (!t.tag || t.literal) {
            append(t.text);
            continue;
        }
        if (t.tag->kind == TagKind::Bold) {
            boldDepth += t.tag->closing ? -1 : 1;
        } else if (t.tag->closing) {
            // Returns to the enclosing colour, or to none. The stack holds an entry here because a
            // closing tag that is not literal comes after its opening one.
            colors.pop_back();
        } else {
            colors.push_back(t.tag->color);
        }
    }
    return runs;
}

std::string PlainText(std::string_view markup) {
    std::string out;
    // Tags without a partner are part of the run texts, so they remain in the result.
    for (const auto& run : ParseRichText(markup)) out += run.text;
    return out;
}

}  // namespace ct
