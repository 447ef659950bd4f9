#pragma once
// Messages with numbered placeholders ("Are you sure you want to buy {0} coins for {1}
// diamonds?") and numbers written the way a language writes them (1,500 / 1.500 / 1 500).
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ct {

// The value of one placeholder: a whole number, written in the language's style, or text put
// in as it is (a time such as "01:23").
using TextArg = std::variant<long long, std::string>;

struct NumberStyle {
    std::string groupSeparator = ",";  // between groups of three digits
    // A number is grouped only when it has at least this many digits before the last group:
    // Spanish writes 1500 but 15.000 (2); English, German and French group from 1,000 (1).
    int minimumGroupingDigits = 1;
};

std::string FormatNumber(long long n, const NumberStyle& style);

// The pattern with every {k} replaced by args[k]; a placeholder without an argument stays as
// written, so a mistake shows on screen instead of vanishing. "{" not followed by digits and
// "}" is plain text.
std::string FormatMessage(std::string_view pattern, std::span<const TextArg> args, const NumberStyle& style);

// The placeholder numbers a pattern uses, in order of appearance, repeats kept.
std::vector<int> PlaceholdersIn(std::string_view pattern);

}  // namespace ct
