/*
 * Makes text printable by cutting it from the front into valid UTF-8 sequences and stray bytes.
 * The sequence check gives the length to copy, or 0 for a byte that has to be written as \xNN.
 * Both public functions share one loop and differ only in whether control characters are rewritten
 * as well.
 */
#include "platform/core/Escape.h"

#include <cstdint>

namespace ct {

// Text must not be empty, since the lead byte is read unchecked.
size_t Utf8SequenceAt(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return 1;
    size_t length = 0;
    uint32_t min = 0, code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // min catches overlong forms: C0 80 decodes to 0, below 0x80, and is refused.
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

namespace {


void AppendHex(std::string& out, uint8_t b) {
    static const char* kDigits = "0123456789abcdef";
    out += "\\x";
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
}

std::string Escaped(std::string_view text, bool controls) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t n = Utf8SequenceAt(text);
        const auto b = static_cast<uint8_t>(text[0]);
        if (n == 0) {
            AppendHex(out, b);
            // Only one byte is dropped, so the check resumes at the next: E2 82 followed by 'a'
            // becomes \xe2\x82a.
            text.remove_prefix(1);
            continue;
        }
        if (controls && n == 1 && (b < 0x20 || b == 0x7F)) {
            if (b == '\n') out += "\\n";
            else if (b == '\r') out += "\\r";
            else if (b == '\t') out += "\\t";
            else AppendHex(out, b);
        } else {
            out.append(text.substr(0, n));
        }
        text.remove_prefix(n);
    }
    return out;
}

}  // namespace

std::string EscapedForLine(std::string_view text) { return Escaped(text, true); }

std::string EscapedUtf8(std::string_view text) { return Escaped(text, false); }

}  // namespace ct
