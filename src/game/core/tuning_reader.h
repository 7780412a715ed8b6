#pragma once
// Reads the objects of a tuning file field by field, each number checked against the range the
// game can play with it. The first problem becomes the load's one message, naming the file,
// the entry and the field; later reads then do nothing. Outside text in a message (a name, a
// value) is quoted short and escaped.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data.h"
#include "platform/math.h"

namespace lf {

// The values a field may take, both ends included. Floats are checked as the file wrote them
// (a double), so that a bound such as 0.1 admits the file's "0.1".
struct FloatRange {
    double least;
    double most;
};
struct IntRange {
    int least;
    int most;
};

class TuningReader {
  public:
    TuningReader(std::string file, std::string* error) : file_(std::move(file)), error_(error) {}

    bool failed() const { return failed_; }

    // Names the entry being read ("levels[3] (level 4)"); empty for the top level.
    void SetEntry(std::string entry) { entry_ = std::move(entry); }

    // Reports a problem of the field (of the entry itself when field is null).
    void Fail(const std::string_view* field, std::string_view problem);
    void Fail(std::string_view field, std::string_view problem) { Fail(&field, problem); }

    // The member, or null after reporting it missing.
    const DataValue* Member(const DataValue& object, std::string_view field);

    void Float(const DataValue& object, std::string_view field, float& out, FloatRange range);
    void Int(const DataValue& object, std::string_view field, int& out, IntRange range);
    // A value read on its own (an entry of a list) as a whole number inside range; false after
    // reporting it under the field's name.
    bool WholeNumber(std::string_view field, const DataValue& v, IntRange range, int& out);
    void Bool(const DataValue& object, std::string_view field, bool& out);
    // One of names; out is its index.
    void Name(const DataValue& object, std::string_view field, std::span<const char* const> names,
              int& out);
    template <class E, std::size_t N>
    void Enum(const DataValue& object, std::string_view field,
              const std::array<const char*, N>& names, E& out) {
        int index = static_cast<int>(out);
        Name(object, field, names, index);
        out = static_cast<E>(index);
    }
    // An array of integers, each inside each, and at least minCount of them.
    void IntArray(const DataValue& object, std::string_view field, std::vector<int>& out,
                  IntRange each, std::size_t minCount);
    // Colours written as [r, g, b] or [r, g, b, a], channels from 0 to 1; at least minCount.
    void Colors(const DataValue& object, std::string_view field, std::vector<Color>& out,
                std::size_t minCount);

    // Every member of object must be one of known: a misspelt name would otherwise be ignored
    // while the real field is reported missing.
    void OnlyKnown(const DataValue& object, std::span<const std::string_view> known);

    // For rules between fields (a range that depends on another field).
    void InRange(std::string_view field, double value, FloatRange range);

    // Every member of an array of numbers at least the one before it, else the first that falls
    // is reported.
    void NotFalling(std::string_view field, const std::vector<int>& values);

    // A number as a message shows it: the shortest text that reads back as the same double.
    static std::string Number(double value);

  private:
    void WrongType(std::string_view field, std::string_view expected, const DataValue& found);

    std::string file_;
    std::string* error_;
    std::string entry_;
    bool failed_ = false;
};

}  // namespace lf
