#pragma once
// The two pieces of C++20 that the browser build's C++ library (emscripten 3.1.6's libc++) lacks,
// filled in so that the rest of the code is written once against the standard:
// - coroutines live in <experimental/coroutine>, under std::experimental; the names the engine
//   uses are brought into std.
// - std::from_chars reads integers only; the float and double forms are added, made of
//   FloatFromChars below (which every build has, so that it is tested against the real thing).
// The browser build puts it in front of every file; elsewhere it only includes the standard
// headers (Routine.h includes it for <coroutine>).
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

namespace ct {

// std::from_chars of a float or double in its general format, through strtod: the same subjects
// (an optional '-', digits with an optional point and exponent, "inf", "infinity", "nan"; no
// leading blanks, '+' or "0x"), the same end pointer and the same errors.
template <class Float>
std::from_chars_result FloatFromChars(const char* first, const char* last, Float& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const auto startsNumber = [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == 'i' || c == 'I' || c == 'n' ||
               c == 'N';
    };
    if (p == last || !startsNumber(*p)) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // strtod would read "0x1p3" as hexadecimal; from_chars reads the "0" and stops.
    if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) text.resize(static_cast<size_t>(p - first) + 1);
    errno = 0;
    char* end = nullptr;
    const double parsed = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    const bool overflow = std::isinf(parsed) ? errno == ERANGE
                                             : std::fabs(parsed) > static_cast<double>(std::numeric_limits<Float>::max());
    const bool underflow = errno == ERANGE && !std::isinf(parsed);
    if (overflow || underflow) return {stop, std::errc::result_out_of_range};
    value = static_cast<Float>(parsed);
    return {stop, std::errc{}};
}

}  // namespace ct

#if defined(_LIBCPP_VERSION) && !defined(__cpp_lib_to_chars)
namespace std {
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return ct::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return ct::FloatFromChars(first, last, value);
}
}  // namespace std
#endif
