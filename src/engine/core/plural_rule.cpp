/*
 * Turns the text of a plural rule into nodes and evaluates them for a given number.
 * PluralRule::Parse cuts the form count and the expression out of the text with ValueOf, checks
 * the count, then has PluralParser append nodes to a local vector that replaces the stored one
 * only once everything has succeeded. Form takes the size of its number and lets Eval walk the
 * nodes from the root. Nodes name their operands by index, not by pointer, so the vector can grow
 * while parsing and be moved afterwards without breaking the tree.
 */
#include "engine/core/plural_rule.h"

#include <cctype>
#include <utility>

namespace lf {

// Recursive descent over C's precedence: ?: then || && == != < <= > >= + - * / % and the
// unary ! and -.
class PluralParser {
  public:
    using Node = PluralRule::Node;
    using Op = PluralRule::Op;

    PluralParser(std::string_view text, std::vector<Node>& nodes) : s_(text), nodes_(nodes) {}

    // The whole text must be used up: "n 1" parses n, then is refused for the "1" left over. A
    // recorded error takes precedence over leftover text, which is usually just its consequence.
    bool Parse(int& root, std::string& why) {
        root = Ternary();
        Skip();
        if (!error_.empty() || at_ != s_.size()) {
            why = error_.empty() ? "unexpected \"" + std::string(s_.substr(at_)) + "\"" : error_;
            return false;
        }
        return true;
    }

  private:
    static constexpr int kDepth = 64;  // deeper than any real rule; stops runaway input

    void Skip() {
        while (at_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[at_]))) ++at_;
    }
    // Consumes the token only on a match, so callers can try one operator after another from the
    // same place; leading spaces are skipped either way.
    bool Eat(std::string_view token) {
        Skip();
        if (s_.substr(at_, token.size()) != token) return false;
        at_ += token.size();
        return true;
    }
    // An operator that is not the first character of a longer one ("<" but not "<=").
    bool EatAlone(char c, char notFollowedBy) {
        Skip();
        if (at_ >= s_.size() || s_[at_] != c) return false;
        if (at_ + 1 < s_.size() && s_[at_ + 1] == notFollowedBy) return false;
        ++at_;
        return true;
    }
    // Returns the new node's index. Operands are parsed before the call is made, so they sit ahead
    // of their operator: "n != 1" gives N at 0, Number at 1 and NotEqual(0, 1) at 2, which is the
    // root.
    int Add(Op op, int a = -1, int b = -1, int c = -1, long long value = 0) {
        nodes_.push_back({op, value, a, b, c});
        return static_cast<int>(nodes_.size()) - 1;
    }
    // Parsing carries on after a fault, so only the first message is kept. The placeholder node
    // gives the caller a valid index to build on until Parse reports the failure.
    int Fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
        return Add(Op::Number);
    }

    int Ternary() {
        // The depth counts the Ternary and Unary calls in progress, since every recursion in the
        // grammar passes through one of them. A pair of parentheses costs two levels, so 31 pairs
        // around n fit and a 32nd fails. A failing return may leave the count raised, as the parse
        // is lost by then.
        if (++depth_ > kDepth) return Fail("the rule nests too deeply");
        int cond = Or();
        if (Eat("?")) {
            int yes = Ternary();
            if (!Eat(":")) return Fail("expected \":\"");
            // Recursing here makes ?: group to the right: "a ? 0 : b ? 1 : 2" reads as "a ? 0 : (b
            // ? 1 : 2)".
            int no = Ternary();
            cond = Add(Op::Choose, cond, yes, no);
        }
        --depth_;
        return cond;
    }
    int Or() {
        int a = And();
        while (Eat("||")) a = Add(Op::Or, a, And());
        return a;
    }
    int And() {
        int a = Equality();
        while (Eat("&&")) a = Add(Op::And, a, Equality());
        return a;
    }
    int Equality() {
        int a = Relation();
        for (;;) {
            if (Eat("=="))
                a = Add(Op::Equal, a, Relation());
            else if (Eat("!="))
                a = Add(Op::NotEqual, a, Relation());
            else
                return a;
        }
    }
    int Relation() {
        int a = Sum();
        for (;;) {
            // The two-character operators are tried first; otherwise "<=" would lose its "<" and
            // leave a stray "=".
            if (Eat("<="))
                a = Add(Op::LessEq, a, Sum());
            else if (Eat(">="))
                a = Add(Op::GreaterEq, a, Sum());
            else if (EatAlone('<', '='))
                a = Add(Op::Less, a, Sum());
            else if (EatAlone('>', '='))
                a = Add(Op::Greater, a, Sum());
            else
                return a;
        }
    }
    // The loop folds each result into the left operand, so equal precedence groups to the left: 10
    // - 3 - 2 is (10 - 3) - 2 = 5.
    int Sum() {
        int a = Product();
        for (;;) {
            if (Eat("+"))
                a = Add(Op::Add, a, Product());
            else if (Eat("-"))
                a = Add(Op::Sub, a, Product());
            else
                return a;
        }
    }
    int Product() {
        int a = Unary();
        for (;;) {
            if (Eat("*"))
                a = Add(Op::Mul, a, Unary());
            else if (Eat("/"))
                a = Add(Op::Div, a, Unary());
            else if (Eat("%"))
                a = Add(Op::Mod, a, Unary());
            else
                return a;
        }
    }
    int Unary() {
        if (++depth_ > kDepth) return Fail("the rule nests too deeply");
        int r;
        // A "!" followed by "=" is not taken as a negation, so a misplaced "!=" is reported as
        // unexpected.
        if (EatAlone('!', '='))
            r = Add(Op::Not, Unary());
        else if (Eat("-"))
            r = Add(Op::Negate, Unary());
        else
            r = Primary();
        --depth_;
        return r;
    }
    int Primary() {
        Skip();
        if (Eat("(")) {
            int inner = Ternary();
            if (!Eat(")")) return Fail("expected \")\"");
            return inner;
        }
        if (Eat("n")) return Add(Op::N);
        if (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
            long long v = 0;
            while (at_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[at_]))) {
                // Checked before each further digit, so v cannot overflow: 1000000009 is the
                // largest number accepted, and 1000000010 fails at its last digit.
                if (v > 100000000) return Fail("a number too large");
                v = v * 10 + (s_[at_++] - '0');
            }
            return Add(Op::Number, -1, -1, -1, v);
        }
        return Fail(at_ < s_.size() ? "unexpected \"" + std::string(1, s_[at_]) + "\""
                                    : "the rule ends too soon");
    }

    std::string_view s_;
    std::vector<Node>& nodes_;
    std::size_t at_ = 0;
    int depth_ = 0;
    std::string error_;
};

PluralRule::PluralRule() {
    std::string ignored;
    // Goes through the ordinary parser, so a new rule already has nodes for Form to walk; 1 gives
    // form 0 and any other size gives form 1.
    Parse("nplurals=2; plural=n != 1;", &ignored);
}

namespace {

// The text after "name=" up to the next ';' (or the end).
bool ValueOf(std::string_view forms, std::string_view name, std::string_view& value) {
    std::size_t from = std::string_view::npos;
    for (std::size_t at = forms.find(name); at != std::string_view::npos;
         at = forms.find(name, at + 1)) {
        if (at > 0 && forms[at - 1] != ' ' && forms[at - 1] != ';') continue;  // "nplurals"
        std::size_t after = at + name.size();
        while (after < forms.size() && forms[after] == ' ') ++after;
        if (after < forms.size() && forms[after] == '=') {
            from = after + 1;
            break;
        }
    }
    if (from == std::string_view::npos) return false;
    const std::size_t end = forms.find(';', from);
    value = forms.substr(from, end == std::string_view::npos ? forms.size() - from : end - from);
    return true;
}

}  // namespace

bool PluralRule::Parse(std::string_view pluralForms, std::string* error) {
    std::string_view count, expression;
    if (!ValueOf(pluralForms, "nplurals", count) || !ValueOf(pluralForms, "plural", expression)) {
        if (error) *error = "Plural-Forms needs nplurals=N; plural=EXPRESSION;";
        return false;
    }
    int forms = 0;
    for (char c : count) {
        if (c == ' ') continue;
        // Testing forms before it grows keeps it below 100 however many digits follow: "10" gets
        // through the loop and fails the range check below, "100" fails here.
        if (c < '0' || c > '9' || forms > 9) {
            if (error) *error = "nplurals must be a number from 1 to 9";
            return false;
        }
        forms = forms * 10 + (c - '0');
    }
    if (forms < 1 || forms > 9) {
        if (error) *error = "nplurals must be a number from 1 to 9";
        return false;
    }
    // Built aside, so that a fault in the expression leaves the rule in use untouched.
    std::vector<Node> nodes;
    int root = 0;
    std::string why;
    if (!PluralParser(expression, nodes).Parse(root, why)) {
        if (error) *error = "plural=" + std::string(expression) + ": " + why;
        return false;
    }
    nodes_ = std::move(nodes);
    root_ = root;
    count_ = forms;
    return true;
}

int PluralRule::Form(long long n) const {
    // A count's size is what matters; beyond any real count the forms repeat anyway.
    constexpr unsigned long long kMost = 1000000000000000ull;
    // Negating as unsigned also works for the lowest long long, whose size does not fit the signed
    // type.
    unsigned long long size =
        n < 0 ? 0ull - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    if (size > kMost) size = kMost;
    const long long form = Eval(root_, static_cast<long long>(size));
    // A rule may compute a form it never declared, such as 5 with nplurals=2; falling back to 0
    // keeps the result a valid index.
    return form < 0 || form >= count_ ? 0 : static_cast<int>(form);
}

namespace {

// Arithmetic that wraps instead of overflowing, whatever a rule computes.
long long Wrap(unsigned long long v) {
    return static_cast<long long>(v);
}
unsigned long long U(long long v) {
    return static_cast<unsigned long long>(v);
}

}  // namespace

long long PluralRule::Eval(int i, long long n) const {
    const Node& d = nodes_[static_cast<std::size_t>(i)];
    // Operands are evaluated on demand, so && and || stop early and ?: evaluates only the branch
    // it picks, as in C.
    auto a = [&] { return Eval(d.a, n); };
    auto b = [&] { return Eval(d.b, n); };
    switch (d.op) {
        case Op::N:
            return n;
        case Op::Number:
            return d.value;
        case Op::Not:
            return !a();
        case Op::Negate:
            return Wrap(0ull - U(a()));
        case Op::Mul:
            return Wrap(U(a()) * U(b()));
        case Op::Div:
        case Op::Mod: {
            const long long x = a(), y = b();
            // Division by zero yields 0 for both operators, so a rule such as "10/n" still gives
            // an answer for n = 0.
            if (y == 0) return 0;
            // The lowest long long divided by -1 overflows in hardware as well as in the language,
            // so -1 is handled without dividing.
            if (y == -1) return d.op == Op::Div ? Wrap(0ull - U(x)) : 0;
            return d.op == Op::Div ? x / y : x % y;
        }
        case Op::Add:
            return Wrap(U(a()) + U(b()));
        case Op::Sub:
            return Wrap(U(a()) - U(b()));
        case Op::Less:
            return a() < b();
        case Op::LessEq:
            return a() <= b();
        case Op::Greater:
            return a() > b();
        case Op::GreaterEq:
            return a() >= b();
        case Op::Equal:
            return a() == b();
        case Op::NotEqual:
            return a() != b();
        case Op::And:
            return a() && b();
        case Op::Or:
            return a() || b();
        case Op::Choose:
            return a() ? b() : Eval(d.c, n);
    }
    return 0;
}

}  // namespace lf
