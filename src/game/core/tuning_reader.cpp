/*
 * Turns members of a parsed data object into checked C++ values. Each typed read fetches its
 * member through Member, tests the type, then the range, and writes its output only once
 * everything has passed. Problems all end in Fail, which sets failed_ and composes the message
 * from the file, the current entry and the field. Because Member returns null once failed_ is set,
 * a caller can list its reads one after another and test failed() at the end.
 */
#include "game/core/tuning_reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/format.h"

namespace lf {

void TuningReader::Fail(const std::string_view* field, std::string_view problem) {
    // The first problem wins: a later one neither replaces the message nor adds to it.
    if (failed_) return;
    failed_ = true;
    // A caller that passed no error string still learns of the failure through failed().
    if (!error_) return;
    std::string m = file_ + ": ";
    if (!entry_.empty()) m += entry_ + ": ";
    // Quoted even when empty: a member named "" is still named.
    if (field) m += "field " + QuoteShort(*field) + " ";
    m += problem;
    *error_ = std::move(m);
}

// Null means either that the field is missing or that an earlier read failed. Callers treat both
// alike and leave their output as it was.
const DataValue* TuningReader::Member(const DataValue& object, std::string_view field) {
    if (failed_) return nullptr;
    const DataValue* v = object.Find(field);
    if (!v) Fail(field, "is missing");
    return v;
}

std::string TuningReader::Number(double value) {
    // Whole numbers in plain digits (1000000); any other the shortest text that reads back as
    // it, plain or with an exponent, whichever is shorter (0.25, 3.4e+38, 5e-324 rather than
    // 324 digits, which no buffer here holds).
    std::array<char, 32> buf{};
    // Below 1e16 the fixed form needs at most 16 digits and a sign, which fits the buffer. NaN and
    // the infinities fail this test and take the general form.
    const bool plainWhole = std::fabs(value) < 1e16 && std::floor(value) == value;
    auto res = plainWhole ? std::to_chars(buf.data(), buf.data() + buf.size(), value,
                                          std::chars_format::fixed)
                          : std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return res.ec == std::errc() ? std::string(buf.data(), res.ptr) : std::string("?");
}

void TuningReader::InRange(std::string_view field, double value, FloatRange range) {
    // Written so that NaN fails too.
    if (failed_ || (value >= range.least && value <= range.most)) return;
    Fail(field, "must lie between " + Number(range.least) + " and " + Number(range.most) +
                    " (found " + Number(value) + ")");
}

void TuningReader::Float(const DataValue& object, std::string_view field, float& out,
                         FloatRange range) {
    const DataValue* v = Member(object, field);
    if (!v) return;
    if (!v->isNumber()) return WrongType(field, "a number", *v);
    InRange(field, v->asNumber(), range);
    // Member gave a value, so failed_ was still false before the range check, and a set flag here
    // means that this field was refused. The output then keeps its former value.
    if (!failed_) out = static_cast<float>(v->asNumber());
}

// A whole number however it is written ("3", "3.0", "1e3"); a fraction is named as it stands.
bool TuningReader::WholeNumber(std::string_view field, const DataValue& v, IntRange range,
                               int& out) {
    // The finite test is needed because floor of infinity equals infinity, which would otherwise
    // pass as whole.
    const bool whole =
        v.isNumber() && std::isfinite(v.asNumber()) && std::floor(v.asNumber()) == v.asNumber();
    if (!whole) {
        if (v.isNumber())
            Fail(field, "must be a whole number, not " + Number(v.asNumber()));
        else
            WrongType(field, "a whole number", v);
        return false;
    }
    // The range is checked on the double, before the cast: 1e10 is whole but does not fit an int,
    // and converting it would be undefined behaviour.
    InRange(field, v.asNumber(), {double(range.least), double(range.most)});
    if (failed_) return false;
    out = static_cast<int>(v.asNumber());
    return true;
}

void TuningReader::Int(const DataValue& object, std::string_view field, int& out, IntRange range) {
    const DataValue* v = Member(object, field);
    if (v) WholeNumber(field, *v, range, out);
}

void TuningReader::Bool(const DataValue& object, std::string_view field, bool& out) {
    const DataValue* v = Member(object, field);
    if (!v) return;
    if (!v->isBool()) return WrongType(field, "true or false", *v);
    out = v->asBool();
}

void TuningReader::Name(const DataValue& object, std::string_view field,
                        std::span<const char* const> names, int& out) {
    const DataValue* v = Member(object, field);
    if (!v) return;
    if (!v->isString()) return WrongType(field, "a name", *v);
    // The match is exact, upper and lower case included. With no match the output stays untouched,
    // so Enum hands back the value it started with.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (v->asString() == names[i]) {
            out = static_cast<int>(i);
            return;
        }
    }
    std::string allowed;
    for (std::size_t i = 0; i < names.size(); ++i)
        allowed += (i ? ", " : "") + std::string(names[i]);
    Fail(field, "has the unknown name " + QuoteShort(v->asString()) + " (expected one of " +
                    allowed + ")");
}

void TuningReader::IntArray(const DataValue& object, std::string_view field, std::vector<int>& out,
                            IntRange each, std::size_t minCount) {
    const DataValue* v = Member(object, field);
    if (!v) return;
    if (!v->isArray()) return WrongType(field, "an array of integers", *v);
    if (v->items().size() < minCount)
        return Fail(field, "holds " + std::to_string(v->items().size()) +
                               " entries; it needs at least " + std::to_string(minCount));
    // Entries are gathered aside and moved out at the end, so a bad entry halfway leaves the
    // caller's list whole.
    std::vector<int> values;
    for (const DataValue& item : v->items()) {
        int n = 0;
        // A bad entry is reported under the array's field name, without its index.
        if (!WholeNumber(field, item, each, n)) return;
        values.push_back(n);
    }
    out = std::move(values);
}

void TuningReader::Colors(const DataValue& object, std::string_view field, std::vector<Color>& out,
                          std::size_t minCount) {
    static constexpr const char* kShape =
        "must hold colours written as [r, g, b] or [r, g, b, a] with channels from 0 to 1";
    const DataValue* v = Member(object, field);
    if (!v) return;
    if (!v->isArray()) return WrongType(field, "an array of colours", *v);
    if (v->items().size() < minCount)
        return Fail(field, minCount == 1
                               ? std::string("must hold at least one colour")
                               : "must hold at least " + std::to_string(minCount) + " colours");
    std::vector<Color> colors;
    for (const DataValue& item : v->items()) {
        const auto& ch = item.items();
        if (!item.isArray() || (ch.size() != 3 && ch.size() != 4)) return Fail(field, kShape);
        // Alpha starts at 1, so three channels give an opaque colour: [1, 0.5, 0] becomes 1, 0.5,
        // 0, 1.
        std::array<float, 4> rgba{0, 0, 0, 1};
        for (std::size_t i = 0; i < ch.size(); ++i) {
            // A channel that is no number becomes -1, which the next test refuses along with
            // values out of range. That test is negated so that NaN fails too.
            const double c = ch[i].isNumber() ? ch[i].asNumber() : -1;
            if (!(c >= 0.0 && c <= 1.0)) return Fail(field, kShape);
            rgba[i] = static_cast<float>(c);
        }
        colors.emplace_back(rgba[0], rgba[1], rgba[2], rgba[3]);
    }
    out = std::move(colors);
}

// Equal neighbours pass, and so does a list of one entry or none. With 10, 20, 15 the message
// names entry 2, 15, as below entry 1, 20; the loop then ends because Fail has set failed_.
void TuningReader::NotFalling(std::string_view field, const std::vector<int>& values) {
    for (std::size_t i = 1; i < values.size() && !failed_; ++i) {
        if (values[i] >= values[i - 1]) continue;
        Fail(field, "must not fall from one entry to the next (entry " + std::to_string(i) + ", " +
                        std::to_string(values[i]) + ", is below entry " + std::to_string(i - 1) +
                        ", " + std::to_string(values[i - 1]) +
                        "): a step bought would make the car weaker");
    }
}

// Reports the first unknown member under its own name. After an earlier failure it checks nothing.
void TuningReader::OnlyKnown(const DataValue& object, std::span<const std::string_view> known) {
    for (const auto& [name, value] : object.members()) {
        if (failed_) return;
        if (std::find(known.begin(), known.end(), name) == known.end())
            Fail(name, "is not a field of this entry");
    }
}

// Returns nothing, which lets the void readers report and leave in one return statement.
void TuningReader::WrongType(std::string_view field, std::string_view expected,
                             const DataValue& found) {
    Fail(field, "must be " + std::string(expected) + ", not " + DataValue::TypeName(found.type()));
}

}  // namespace lf
