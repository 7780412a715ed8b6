/*
 * Checks two ways of printing a double, one with two fixed decimals and one in a shorter general
 * form, against one table of values. The table is written with a point and the comma texts are
 * derived from it, so a row checks four results. The other tests cover infinities and NaN, the
 * default separator that calls without one share, and the separator chosen from a locale name.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/services/format_locale.h"
#include "platform/format.h"

namespace lf {
namespace {

// Holds both texts expected for one value. The fixed form drops a leading zero and the sign of a
// result that rounds to zero: -0.001 gives ".00" there but "-0.001" in the general form.
struct FormatCase {
    double value;
    const char* fixed2;   // with '.'
    const char* general;  // with '.'
};

// Floats that are not exact in binary (1.8f, 0.1f) print as the player saw them.
const FormatCase kCases[] = {
    {0.0, ".00", "0"},
    {0.25, ".25", "0.25"},
    {3.2, "3.20", "3.2"},
    {3.0, "3.00", "3"},
    {12.5, "12.50", "12.5"},
    {0.005, ".01", "0.005"},
    {0.004, ".00", "0.004"},
    {0.125, ".13", "0.125"},
    {2.675, "2.68", "2.675"},
    {1.999, "2.00", "1.999"},
    {9.995, "10.00", "9.995"},
    {-0.5, "-.50", "-0.5"},
    {-3.2, "-3.20", "-3.2"},
    {-0.001, ".00", "-0.001"},
    {1.8f, "1.80", "1.8"},
    {0.1f, ".10", "0.1"},
    {14.3f, "14.30", "14.3"},
    {100.0, "100.00", "100"},
    {1234567.8, "1234567.80", "1234568"},
    {9999999.6, "9999999.60", "1E+07"},
    {12345678.0, "12345678.00", "1.234568E+07"},
    {0.0001, ".00", "0.0001"},
    {0.00001234, ".00", "1.234E-05"},
    {-0.0, ".00", "0"},
};

// Works on its own copy, so the table's literals stay as they are. "1.234568E+07" becomes
// "1,234568E+07", and text without a point comes back unchanged.
std::string WithComma(std::string s) {
    for (char& c : s) {
        if (c == '.') c = ',';
    }
    return s;
}

TEST(NumberFormat, BothFormatsWithEitherSeparator) {
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "value " << c.value);
        EXPECT_EQ(FormatFixed2(c.value, '.'), c.fixed2);
        EXPECT_EQ(FormatGeneral(c.value, '.'), c.general);
        EXPECT_EQ(FormatFixed2(c.value, ','), WithComma(c.fixed2));
        EXPECT_EQ(FormatGeneral(c.value, ','), WithComma(c.general));
    }
}

TEST(NumberFormat, NonFiniteValuesDoNotCrash) {
    EXPECT_EQ(FormatFixed2(std::numeric_limits<double>::infinity(), '.'), "Infinity");
    EXPECT_EQ(FormatGeneral(-std::numeric_limits<double>::infinity(), '.'), "-Infinity");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN(), ','), "NaN");
}

TEST(NumberFormat, DefaultSeparatorIsSettable) {
    // The separator outlives the test, so it is saved here and put back at the end; otherwise
    // later calls without a separator would depend on test order.
    char before = DecimalSeparator();
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatFixed2(3.2), "3,20");
    EXPECT_EQ(FormatGeneral(12.5), "12,5");
    SetDecimalSeparator('.');
    EXPECT_EQ(FormatFixed2(3.2), "3.20");
    SetDecimalSeparator(before);
}

TEST(NumberFormat, SeparatorOfLocaleNames) {
    EXPECT_EQ(DecimalSeparatorForLocale("C"), '.');
    EXPECT_EQ(DecimalSeparatorForLocale(""), '.');
    EXPECT_EQ(DecimalSeparatorForLocale("en_US.UTF-8"), '.');
    EXPECT_EQ(DecimalSeparatorForLocale("de_DE.UTF-8"), ',');
    EXPECT_EQ(DecimalSeparatorForLocale("fr_FR"), ',');
    EXPECT_EQ(DecimalSeparatorForLocale("pt_BR.UTF-8@euro"), ',');
    EXPECT_EQ(DecimalSeparatorForLocale("ja_JP.UTF-8"), '.');
    EXPECT_EQ(DecimalSeparatorForLocale("not a locale"), '.');
}

TEST(NumberFormat, ReadingTheSeparatorLeavesTheProcessLocaleAlone) {
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    std::string before = std::setlocale(LC_NUMERIC, nullptr);
    DecimalSeparator();
    DecimalSeparatorForLocale("de_DE.UTF-8");
    EXPECT_EQ(std::setlocale(LC_NUMERIC, nullptr), before);
}

}  // namespace
}  // namespace lf
