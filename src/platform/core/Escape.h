#pragma once
// Text that came from files or the network, made safe to show: a log line or an error stays
// one line whatever a key or a name contains, and bytes that are not UTF-8 are shown rather
// than passed on (JSON output refuses them).
#include <string>
#include <string_view>

namespace ct {

// The length of the valid UTF-8 sequence at the start of text, or 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
size_t Utf8SequenceAt(std::string_view text);

// Control characters become \n, \r, \t or \xNN, and bytes that are not part of valid UTF-8
// become \xNN; everything else (a backslash too) is kept as it is.
std::string EscapedForLine(std::string_view text);

// Only the bytes that are not part of valid UTF-8 become the text \xNN; control characters
// are kept (a JSON writer escapes those itself).
std::string EscapedUtf8(std::string_view text);

}  // namespace ct
