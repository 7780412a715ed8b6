/*
 * Each node pairs a type tag with a separate field for each kind of payload. A Make function sets
 * the tag and fills the matching field, leaving the others at their defaults. Readers check the
 * kind first, then call the matching accessor or look a member up by name. Arrays and objects own
 * their children by value, so copying a node copies its whole subtree, and references handed out
 * last no longer than their node.
 */
#pragma once
// A read-only tree of values parsed from a data file (JSON). Game code reads its tuning data
// through it and never sees the parser.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lf {

class DataValue {
  public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    DataValue() = default;
    static DataValue MakeBool(bool b) {
        DataValue v;
        v.type_ = Type::Bool;
        v.bool_ = b;
        return v;
    }
    // The integer flag is the caller's word, not worked out from d: 3 and 3.0 give the same double
    // and differ only here.
    static DataValue MakeNumber(double d, bool integer) {
        DataValue v;
        v.type_ = Type::Number;
        v.number_ = d;
        v.integer_ = integer;
        return v;
    }
    static DataValue MakeString(std::string s) {
        DataValue v;
        v.type_ = Type::String;
        v.string_ = std::move(s);
        return v;
    }
    static DataValue MakeArray(std::vector<DataValue> items) {
        DataValue v;
        v.type_ = Type::Array;
        v.items_ = std::move(items);
        return v;
    }
    // Members keep their order in the file.
    static DataValue MakeObject(std::vector<std::pair<std::string, DataValue>> members) {
        DataValue v;
        v.type_ = Type::Object;
        v.members_ = std::move(members);
        return v;
    }

    Type type() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isNumber() const { return type_ == Type::Number; }
    // A number written without fraction or exponent.
    bool isInteger() const { return type_ == Type::Number && integer_; }
    bool isString() const { return type_ == Type::String; }
    bool isArray() const { return type_ == Type::Array; }
    bool isObject() const { return type_ == Type::Object; }

    // These accessors don't check the tag: asNumber() on a string value gives 0, and items() on an
    // object gives an empty list.
    bool asBool() const { return bool_; }
    double asNumber() const { return number_; }
    const std::string& asString() const { return string_; }
    const std::vector<DataValue>& items() const { return items_; }
    const std::vector<std::pair<std::string, DataValue>>& members() const { return members_; }
    // A member of an object by name, or null.
    const DataValue* Find(std::string_view key) const {
        // A linear scan in stored order, so the first of duplicate keys wins. A member holding
        // Null still gives a non-null pointer.
        for (const auto& [k, v] : members_)
            if (k == key) return &v;
        return nullptr;
    }

    static const char* TypeName(Type t) {
        switch (t) {
            case Type::Null:
                return "null";
            case Type::Bool:
                return "boolean";
            case Type::Number:
                return "number";
            case Type::String:
                return "string";
            case Type::Array:
                return "array";
            case Type::Object:
                return "object";
        }
        return "?";
    }

  private:
    Type type_ = Type::Null;
    bool bool_ = false;
    bool integer_ = false;
    // Integers are kept as doubles too, so beyond 2^53 they may be rounded.
    double number_ = 0;
    std::string string_;
    std::vector<DataValue> items_;
    std::vector<std::pair<std::string, DataValue>> members_;
};

}  // namespace lf
