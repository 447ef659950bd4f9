/*
 * Fills numbered placeholders in message patterns and writes whole numbers with group separators.
 * One scanner recognises placeholders for both FormatMessage and PlaceholdersIn, so the two agree
 * on what counts as one. Nothing is kept between calls.
 */
#include "platform/lang/MessageFormat.h"

namespace ct {

namespace {

// A placeholder at `at` ("{12}"): its number and length, or a length of 0.
struct Placeholder {
    int index = 0;
    size_t length = 0;
};

Placeholder PlaceholderAt(std::string_view s, size_t at) {
    if (at >= s.size() || s[at] != '{') return {};
    size_t i = at + 1;
    // At most four digits are read, so index cannot overflow. In "{12345}" the scan stops at the
    // 5, finds no "}" and the text stays plain.
    int index = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - at <= 4) index = index * 10 + (s[i++] - '0');
    if (i == at + 1 || i >= s.size() || s[i] != '}') return {};
    return {index, i + 1 - at};
}

}  // namespace

std::string FormatNumber(long long n, const NumberStyle& style) {
    const bool negative = n < 0;
    // The magnitude as unsigned, so the smallest long long has one too.
    unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    const std::string digits = std::to_string(magnitude);
    const int count = static_cast<int>(digits.size());
    std::string out = negative ? "-" : "";
    // With a minimum of 2, 1500 has 4 - 3 = 1 leading digit and stays ungrouped, while 15000 has 2
    // and is grouped.
    if (count - 3 < style.minimumGroupingDigits || style.groupSeparator.empty()) return out + digits;
    for (int i = 0; i < count; ++i) {
        // For 15000 the separator goes in before i = 2, where three digits remain.
        if (i > 0 && (count - i) % 3 == 0) out += style.groupSeparator;
        out += digits[static_cast<size_t>(i)];
    }
    return out;
}

std::string FormatMessage(std::string_view pattern, std::span<const TextArg> args, const NumberStyle& style) {
    std::string out;
    out.reserve(pattern.size() + 8 * args.size());
    for (size_t i = 0; i < pattern.size();) {
        const Placeholder p = PlaceholderAt(pattern, i);
        // Only one character is copied, so a placeholder starting at the next one is still found.
        if (p.length == 0 || p.index >= static_cast<int>(args.size())) {
            out += pattern[i++];
            continue;
        }
        const TextArg& arg = args[static_cast<size_t>(p.index)];
        if (const long long* n = std::get_if<long long>(&arg))
            out += FormatNumber(*n, style);
        else
            out += std::get<std::string>(arg);
        i += p.length;
    }
    return out;
}

std::vector<int> PlaceholdersIn(std::string_view pattern) {
    std::vector<int> found;
    for (size_t i = 0; i < pattern.size();) {
        const Placeholder p = PlaceholderAt(pattern, i);
        if (p.length == 0) {
            ++i;
            continue;
        }
        found.push_back(p.index);
        i += p.length;
    }
    return found;
}

}  // namespace ct
