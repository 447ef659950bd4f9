/*
 * Turns a "Plural-Forms" header into an expression tree and evaluates it to choose the plural form
 * for a count. Parse cuts the two fields out of the header, and PluralParser then appends the
 * nodes of the expression to the rule's vector, operands before the operator that uses them.
 * FormFor relies on that order: it starts Eval at the last node, which is the root. Nodes refer to
 * each other by index, so a rule can be copied freely.
 */
#include "platform/lang/PluralRule.h"

#include <cctype>

namespace ct {

// Recursive descent over the expression, lowest precedence first; nodes go into the rule.
class PluralParser {
public:
    PluralParser(std::string_view text, std::vector<PluralRule::Node>& nodes) : s_(text), nodes_(nodes) {}

    // Parses a whole expression, including ?:, and returns its node's index. Both branches call
    // Expression again, so "a ? 0 : b ? 1 : 2" groups to the right as in C.
    int Expression() {
        // The early return leaves nesting_ raised, which does no harm: Fail ends the parse and the
        // parser is not used again.
        if (++nesting_ > kMaxNesting) {
            Fail("expression nested too deeply");
            return Add({});
        }
        int result = Binary(0);
        if (Take("?")) {
            int yes = Expression();
            if (!Take(":")) Fail("expected ':'");
            int no = Expression();
            result = Add({PluralRule::Node::Choice, "", 0, result, yes, no});
        }
        --nesting_;
        return result;
    }
    bool AtEnd() {
        SkipSpace();
        return pos_ >= s_.size();
    }
    const std::string& error() const { return error_; }

private:
    // Operator levels, loosest first.
    static constexpr const char* kLevels[][4] = {
        {"||"}, {"&&"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"}};
    static constexpr int kLevelCount = 6;
    static constexpr int kMaxNesting = 64;

    // Each level reads its operands from the next tighter one, so "n%10==1" compares the result of
    // n%10. The loop makes operators of one level group to the left: 10-3-2 becomes (10-3)-2.
    int Binary(int level) {
        if (level == kLevelCount) return Unary();
        int left = Binary(level + 1);
        for (;;) {
            const char* matched = nullptr;
            // Peek compares prefixes, so "<=" must stand before "<" in its row. Rows with fewer
            // than four operators are padded with null pointers, hence the test of op.
            for (const char* op : kLevels[level])
                if (op && Peek(op)) {
                    matched = op;
                    break;
                }
            // "!" alone is not "!=": the equality level tests "!=" before a unary could.
            if (!matched) return left;
            Take(matched);
            int right = Binary(level + 1);
            left = Add({PluralRule::Node::Binary, matched, 0, left, right, -1});
        }
    }
    int Unary() {
        if (Peek("!") && !Peek("!=")) {
            Take("!");
            // A chain such as "!!!!n" recurses here without passing through Expression, so it has
            // to count towards the limit itself.
            if (++nesting_ > kMaxNesting) {
                Fail("expression nested too deeply");
                return Add({});
            }
            int operand = Unary();
            --nesting_;
            return Add({PluralRule::Node::Not, "", 0, operand, -1, -1});
        }
        if (Take("(")) {
            int inner = Expression();
            if (!Take(")")) Fail("expected ')'");
            return inner;
        }
        SkipSpace();
        if (pos_ < s_.size() && s_[pos_] == 'n') {
            ++pos_;
            return Add({PluralRule::Node::Variable, "", 0, -1, -1, -1});
        }
        if (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            // The loop stops once v reaches 1,000,000,000, so v is at most 9,999,999,999 and
            // cannot overflow. Digits left over match no operator, and the parse then ends in an
            // error.
            long long v = 0;
            while (pos_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[pos_])) &&
                   v < 1'000'000'000)
                v = v * 10 + (s_[pos_++] - '0');
            return Add({PluralRule::Node::Number, "", v, -1, -1, -1});
        }
        Fail("expected n, a number or '('");
        return Add({});
    }

    void SkipSpace() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
    }
    // Leading space is skipped even when the token does not match. pos_ never passes the end of
    // the text, which substr needs in order not to throw.
    bool Peek(std::string_view token) {
        SkipSpace();
        return s_.substr(pos_, token.size()) == token;
    }
    bool Take(std::string_view token) {
        if (!Peek(token)) return false;
        pos_ += token.size();
        return true;
    }
    // Returns an index, not a pointer, because the vector may move its nodes as it grows. "n != 1"
    // gives node 0 for n, node 1 for the number and node 2 for the operator with a = 0 and b = 1.
    int Add(PluralRule::Node node) {
        nodes_.push_back(std::move(node));
        return static_cast<int>(nodes_.size()) - 1;
    }
    // Only the first error is kept, since later ones merely follow from it. The column counts from
    // the start of the expression, not of the header, and must be taken before pos_ jumps to the
    // end.
    void Fail(const std::string& why) {
        if (error_.empty()) error_ = why + " at column " + std::to_string(pos_ + 1);
        pos_ = s_.size();  // stop consuming; the caller sees the error
    }

    std::string_view s_;
    size_t pos_ = 0;
    int nesting_ = 0;  // nested expressions and '!' (deep nesting would exhaust the stack)
    std::string error_;
    std::vector<PluralRule::Node>& nodes_;
};

namespace {

// The value of `name=` in "nplurals=2; plural=...;", up to the next ';' outside parentheses.
std::optional<std::string_view> FieldOf(std::string_view header, std::string_view name) {
    size_t at = 0;
    while ((at = header.find(name, at)) != std::string_view::npos) {
        // A search for "plural" also hits the inside of "nplurals"; the character before the hit
        // rules that out, and the search goes on behind it.
        const bool startsWord = at == 0 || header[at - 1] == ' ' || header[at - 1] == ';';
        size_t eq = at + name.size();
        while (eq < header.size() && header[eq] == ' ') ++eq;
        if (startsWord && eq < header.size() && header[eq] == '=') {
            size_t end = eq + 1;
            int depth = 0;
            while (end < header.size() && (header[end] != ';' || depth > 0)) {
                if (header[end] == '(') ++depth;
                if (header[end] == ')') --depth;
                ++end;
            }
            return header.substr(eq + 1, end - eq - 1);
        }
        at += name.size();
    }
    return std::nullopt;
}

}  // namespace

std::optional<PluralRule> PluralRule::Parse(std::string_view header, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<PluralRule> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Both fields are views into the header, which therefore has to outlive the parsing; the
    // finished rule holds no view of it.
    const auto count = FieldOf(header, "nplurals");
    const auto expression = FieldOf(header, "plural");
    if (!count || !expression) return fail("expected \"nplurals=N; plural=EXPRESSION;\"");
    PluralRule rule;
    std::string digits(*count);
    while (!digits.empty() && digits.back() == ' ') digits.pop_back();
    while (!digits.empty() && digits.front() == ' ') digits.erase(digits.begin());
    if (digits.empty() || digits.size() > 2 || digits.find_first_not_of("0123456789") != std::string::npos)
        return fail("nplurals: expected a number from 1 to 99");
    // The two-digit limit above keeps stoi within range. "0" and "00" pass that check and are
    // refused by the next one.
    rule.forms_ = std::stoi(digits);
    if (rule.forms_ < 1) return fail("nplurals: expected a number from 1 to 99");
    PluralParser parser(*expression, rule.nodes_);
    parser.Expression();
    if (parser.error().empty() && !parser.AtEnd())
        return fail("plural: unexpected text after the expression");
    if (!parser.error().empty()) return fail("plural: " + parser.error());
    return rule;
}

// A rule without nodes, or a result outside the declared forms, gives form 0, so the result can
// index a list of Forms() texts.
int PluralRule::FormFor(long long n) const {
    if (nodes_.empty()) return 0;
    const long long form = Eval(static_cast<int>(nodes_.size()) - 1, n);
    return form >= 0 && form < forms_ ? static_cast<int>(form) : 0;
}

// Walks the tree from node i; comparisons and logic give 0 or 1 as in C. With the three-form rule
// shown in the header, n = 22 has n%10 = 2 and n%100 = 22, which gives form 1, while n = 12 fails
// both n%100 tests and gives form 2.
long long PluralRule::Eval(int i, long long n) const {
    const Node& node = nodes_[static_cast<size_t>(i)];
    switch (node.kind) {
        case Node::Number:
            return node.value;
        case Node::Variable:
            return n < 0 ? -n : n;
        case Node::Not:
            return !Eval(node.a, n);
        case Node::Choice:
            return Eval(node.a, n) ? Eval(node.b, n) : Eval(node.c, n);
        case Node::Binary:
            break;
    }
    const std::string& op = node.op;
    const long long x = Eval(node.a, n);
    // The right side is evaluated only when the left does not decide, so these two come before y
    // is computed.
    if (op == "&&") return x && Eval(node.b, n);
    if (op == "||") return x || Eval(node.b, n);
    const long long y = Eval(node.b, n);
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == ">") return x > y;
    if (op == "<=") return x <= y;
    if (op == ">=") return x >= y;
    if (op == "+") return x + y;
    if (op == "-") return x - y;
    if (op == "*") return x * y;
    // Division and remainder by zero give 0 instead of stopping the program, as a catalogue may
    // contain "n/0".
    if (op == "/") return y ? x / y : 0;
    if (op == "%") return y ? x % y : 0;
    return 0;
}

}  // namespace ct
