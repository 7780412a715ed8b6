// Text built in place: what fits is kept whole, what does not is cut at the capacity and says so.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/fixed_text.h"

namespace lf {
namespace {

TEST(FixedText, AppendsTextCharactersAndNumbersUntilFull) {
    struct Case {
        std::string_view start;
        long long number;
        std::string_view tail;
        std::string_view expected;
        bool cut;
    };
    const Case cases[] = {
        {"Level_", 12, "_Start", "Level_12_Start", false},
        {"", -4, "", "-4", false},
        {"", LLONG_MIN, "", "-922337203685477", true},
        {"0123456789abcdef", 7, "", "0123456789abcdef", true},   // full before the number
        {"0123456789", 12345678, "", "0123456789123456", true},  // the number is cut too
        {"", 0, "", "0", false},
    };
    for (const Case& c : cases) {
        FixedText<16> text(c.start);
        text.Append(c.number).Append(c.tail);
        EXPECT_EQ(text.view(), c.expected) << c.start << c.number;
        EXPECT_EQ(text.cut(), c.cut) << c.expected;
        EXPECT_EQ(std::string(text.c_str()), c.expected) << "terminated where it ends";
    }
}

TEST(FixedText, ClearingAndAssigningStartAfresh) {
    FixedText<4> text("toolong");
    ASSERT_TRUE(text.cut());
    text.clear();
    EXPECT_TRUE(text.empty());
    EXPECT_FALSE(text.cut());
    text.Append('a').Append("bc");
    EXPECT_TRUE(text == "abc");
    text = text.view().substr(1);  // from its own characters
    EXPECT_EQ(text.view(), "bc");
}

}  // namespace
}  // namespace lf
