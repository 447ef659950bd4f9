/*
 * Runs FloatFromChars and std::from_chars over the same texts, as double and as float, and
 * requires the same stopping point, error code and value.
 */
#include "platform/core/StdCompat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace ct {
namespace {

// The browser build reads floating-point numbers (--run-for, script times, song note lengths)
// with FloatFromChars; here it must agree with this library's own std::from_chars.
template <class Float>
void ExpectSameAsStandard(const std::string& text) {
    // std::from_chars leaves its output alone on failure, so the shared start value of -7 exposes
    // a reader that writes to it anyway.
    Float ours = Float(-7), standard = Float(-7);
    const char* first = text.data();
    const char* last = first + text.size();
    const std::from_chars_result got = FloatFromChars(first, last, ours);
    const std::from_chars_result want = std::from_chars(first, last, standard);
    EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
    EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
    // NaN is unequal even to itself, so EXPECT_EQ would reject two matching results.
    if (std::isnan(standard)) EXPECT_TRUE(std::isnan(ours)) << '"' << text << '"';
    else EXPECT_EQ(ours, standard) << '"' << text << '"';
}

TEST(StdCompatTest, FloatFromCharsReadsWhatFromCharsReads) {
    // Some texts split the two types: 4e38 fits a double but exceeds the largest float, about
    // 3.4e38.
    const char* subjects[] = {"1.5",   "-2.25e3", "0.1",   "3.",     ".5",    "1e",      "1.5e+2x", "12abc",
                              "-0",    "007",     "inf",   "-Infinity", "nan", "0x10",    "-0x1p3", "",
                              " 1",    "+1",      "-",     ".",      "e5",    "abc",     "1e400",  "-1e400",
                              "4e38",  "1e-400"};
    for (const char* s : subjects) {
        ExpectSameAsStandard<double>(s);
        ExpectSameAsStandard<float>(s);
    }
}

}  // namespace
}  // namespace ct
