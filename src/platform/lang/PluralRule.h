#pragma once
// A language's plural rule as catalogues write it in their "Plural-Forms" header:
// "nplurals=2; plural=(n != 1);" (English), "nplurals=2; plural=(n > 1);" (French),
// "nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);".
// The expression is the C subset that gettext allows: n, whole numbers, ! * / % + - < > <= >=
// == != && || ?: and parentheses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

class PluralRule {
public:
    // One form: every count uses form 0.
    PluralRule() = default;

    // The rule, or nothing with the reason in `error`.
    static std::optional<PluralRule> Parse(std::string_view header, std::string* error = nullptr);

    int Forms() const { return forms_; }
    // The form for count n, always within 0 .. Forms() - 1.
    int FormFor(long long n) const;

private:
    struct Node {
        enum Kind { Number, Variable, Not, Binary, Choice } kind = Number;
        std::string op;  // binary operators
        long long value = 0;
        int a = -1, b = -1, c = -1;
    };
    long long Eval(int node, long long n) const;

    int forms_ = 1;
    std::vector<Node> nodes_;  // the expression tree; the root is the last node
    friend class PluralParser;
};

}  // namespace ct
