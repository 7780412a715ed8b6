#pragma once
// A language's plural rule as a PO file's header gives it: "nplurals=3; plural=(n%10==1 &&
// n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);". The expression is
// C's: n, whole numbers, ! - * / % + - < <= > >= == != && || ?: and parentheses. It is parsed
// once into a small tree; choosing a form walks it without allocating.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

class PluralRule {
  public:
    // English's rule: one form for 1, another for everything else.
    PluralRule();

    // Parses a Plural-Forms value; on a fault returns false with *error and leaves the rule as
    // it was.
    bool Parse(std::string_view pluralForms, std::string* error);

    int count() const { return count_; }
    // The form for n, from 0 to count() - 1.
    int Form(long long n) const;

  private:
    enum class Op : std::uint8_t {
        N,
        Number,
        Not,
        Negate,
        Mul,
        Div,
        Mod,
        Add,
        Sub,
        Less,
        LessEq,
        Greater,
        GreaterEq,
        Equal,
        NotEqual,
        And,
        Or,
        Choose
    };
    struct Node {
        Op op = Op::Number;
        long long value = 0;
        int a = -1, b = -1, c = -1;  // operands, as indices into nodes_
    };
    friend class PluralParser;
    long long Eval(int node, long long n) const;

    std::vector<Node> nodes_;
    int root_ = 0;
    int count_ = 2;
};

}  // namespace lf
