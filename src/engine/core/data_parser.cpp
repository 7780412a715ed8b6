// JSON through nlohmann's event parser: it keeps its own stack of open containers (no
// recursion), and building the tree here, event by event, lets the depth and the keys be
// checked before anything deep or doubled exists.

#include "engine/core/data_parser.h"

#include <nlohmann/json.hpp>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/format.h"

namespace lf {

namespace {

using Json = nlohmann::json;

// Long enough for any honest file's path; a message stays one short line whatever the file.
constexpr std::size_t kMaxPathLength = 160;

std::string LineAndColumn(std::string_view text, std::size_t offset);
std::string Description(const Json::exception& e);

class TreeBuilder {
  public:
    explicit TreeBuilder(std::string_view text) : text_(text) {}

    std::optional<DataValue> root;
    std::string problem;  // why the parse stopped
    std::string where;    // the path where it stopped

    bool null() { return Add(DataValue()); }
    bool boolean(bool b) { return Add(DataValue::MakeBool(b)); }
    bool number_integer(Json::number_integer_t n) {
        return Add(DataValue::MakeNumber(static_cast<double>(n), true));
    }
    bool number_unsigned(Json::number_unsigned_t n) {
        return Add(DataValue::MakeNumber(static_cast<double>(n), true));
    }
    // A whole number too long for 64 bits arrives here; it stays a whole number, so that a
    // loader reports it out of range rather than "not an integer".
    bool number_float(Json::number_float_t d, const Json::string_t& text) {
        const bool whole = text.find_first_of(".eE") == std::string::npos;
        return Add(DataValue::MakeNumber(d, whole));
    }
    bool string(Json::string_t& s) { return Add(DataValue::MakeString(std::move(s))); }
    bool binary(Json::binary_t&) { return Stop("holds binary data"); }

    bool start_object(std::size_t) { return Open(true); }
    bool start_array(std::size_t) { return Open(false); }
    bool key(Json::string_t& k) {
        Frame& f = stack_.back();
        if (!f.keys.insert(k).second) return Stop("the key " + QuoteShort(k) + " appears twice");
        f.key = std::move(k);
        return true;
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }

    // The parser's own errors, with the place and a short piece of the offending text.
    bool parse_error(std::size_t position, const std::string& token, const Json::exception& e) {
        if (e.id == 406)
            problem = "the number " + QuoteShort(token) + " is beyond the range of numbers";
        else
            problem = "not valid JSON: " + Description(e) + "; last read " + QuoteShort(token);
        problem += " (" + LineAndColumn(text_, position > 0 ? position - 1 : 0) + ")";
        where = Path();
        return false;
    }

  private:
    struct Frame {
        bool object = false;
        std::vector<DataValue> items;
        std::vector<std::pair<std::string, DataValue>> members;
        std::string key;
        std::unordered_set<std::string> keys;
    };

    bool Open(bool object) {
        if (stack_.size() >= kMaxDataDepth)
            return Stop("nested deeper than " + std::to_string(kMaxDataDepth) + " levels");
        stack_.emplace_back().object = object;
        return true;
    }

    bool Close() {
        Frame f = std::move(stack_.back());
        stack_.pop_back();
        return Add(f.object ? DataValue::MakeObject(std::move(f.members))
                            : DataValue::MakeArray(std::move(f.items)));
    }

    bool Add(DataValue v) {
        if (stack_.empty()) {
            root = std::move(v);
        } else if (Frame& f = stack_.back(); f.object) {
            f.members.emplace_back(f.key, std::move(v));  // the key stays for the path
        } else {
            f.items.push_back(std::move(v));
        }
        return true;
    }

    bool Stop(std::string why) {
        where = Path();
        problem = std::move(why);
        return false;
    }

    // levels[2].map: plain keys as they are, any other key quoted and escaped. A long path
    // keeps its end, where the field is: "...[0].a[0].map".
    std::string Path() const {
        std::vector<std::string> parts;
        for (const Frame& f : stack_) {
            if (!f.object)
                parts.push_back("[" + std::to_string(f.items.size()) + "]");
            else if (!f.keys.empty())  // a member has been named
                parts.push_back((parts.empty() ? "" : ".") +
                                (PlainKey(f.key) ? f.key : QuoteShort(f.key)));
        }
        std::size_t first = parts.size(), length = 0;
        while (first > 0 && length + parts[first - 1].size() <= kMaxPathLength)
            length += parts[--first].size();
        std::string path = first > 0 ? "..." : "";
        for (std::size_t i = first; i < parts.size(); ++i) path += parts[i];
        return path;
    }

    static bool PlainKey(std::string_view k) {
        if (k.empty() || k.size() > 40) return false;
        for (char c : k)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_'))
                return false;
        return true;
    }

    std::string_view text_;
    std::vector<Frame> stack_;
};

// Line and column (both from 1) of a byte offset.
std::string LineAndColumn(std::string_view text, std::size_t offset) {
    offset = std::min(offset, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(offset - lineStart + 1);
}

// nlohmann's own words for the problem, without its prefix and without the token it quotes
// (which can be megabytes long).
std::string Description(const Json::exception& e) {
    std::string_view what = e.what();
    if (auto at = what.find("] "); at != std::string_view::npos) what.remove_prefix(at + 2);
    if (auto colon = what.find(": "); what.starts_with("parse error") && colon != what.npos)
        what.remove_prefix(colon + 2);
    if (auto cut = what.find("; last read"); cut != std::string_view::npos)
        what = what.substr(0, cut);
    if (auto cut = what.find(" parsing '"); cut != std::string_view::npos)
        what = what.substr(0, cut);
    return std::string(what.substr(0, 200));
}

}  // namespace

std::optional<DataValue> ParseData(std::string_view text, std::string_view fileName,
                                   std::string* error) {
    TreeBuilder builder(text);
    const bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json,
                                    /*strict=*/true, /*ignore_comments=*/false);
    if (ok && builder.root) return std::move(builder.root);
    if (error) {
        std::string m = std::string(fileName) + ": ";
        if (!builder.where.empty()) m += builder.where + ": ";
        m += builder.problem.empty() ? std::string("not valid JSON") : builder.problem;
        *error = std::move(m);
    }
    return std::nullopt;
}

}  // namespace lf
