#pragma once
// The rich-text markup of UI texts: <color=red>0</color>/25, colours by name or #rrggbb[aa],
// nested tags and <b>. Anything that is not a well-formed, matched tag is shown as written.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace ct {

struct RichTextRun {
    std::string text;
    Color color;            // meaningful when hasColor
    bool hasColor = false;  // false: the text's own colour
    bool bold = false;
    bool operator==(const RichTextRun&) const = default;
};

// Runs in reading order; neighbours always differ in style.
std::vector<RichTextRun> ParseRichText(std::string_view markup);

// "red", "#ff000080", "#f00" ... (names are case-insensitive, quotes around the value allowed).
std::optional<Color> ParseRichTextColor(std::string_view value);

// The text without its tags.
std::string PlainText(std::string_view markup);

}  // namespace ct
