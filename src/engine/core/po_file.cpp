/*
 * Reads a PO catalogue into entries and provides two helpers for checking and decoding phrases.
 * ParsePo takes its lines from Lines and tracks the last keyword in `field` and the string being
 * filled in `target`, so that a bare quoted line can continue it. An entry is closed by a blank
 * line, by a comment or a new msgctxt or msgid after its msgstr, or by the end of the text; the
 * `finish` lambda then checks it and either stores it or takes the header's fields from it.
 * Unquote decodes each string as it is read, so later steps see real line breaks.
 */
#include "engine/core/po_file.h"

#include <cstddef>

namespace lf {

namespace {

// One line at a time, with the line number for messages.
class Lines {
  public:
    explicit Lines(std::string_view text) : text_(text) {}
    // Gives views into the text, without the line break or the '\r' of a Windows ending. Empty
    // lines are returned too, as they separate entries; a final '\n' does not add one.
    bool Next(std::string_view& line) {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(at_, end - at_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        at_ = end + 1;
        ++number_;
        return true;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    std::size_t at_ = 0;
    int number_ = 0;
};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::string At(int line, std::string_view what) {
    std::string m = "line " + std::to_string(line) + ": ";
    m += what;
    return m;
}

// A quoted string with its escapes, appended to `out`; false when it is not one.
bool Unquote(std::string_view s, std::string& out, std::string& why) {
    s = Trim(s);
    // The size test matters for a lone quote, which is both the first and the last character.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') {
        why = "expected a string in double quotes";
        return false;
    }
    s = s.substr(1, s.size() - 2);
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            why = "a double quote inside a string must be written \\\"";
            return false;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // Reached by "abc\" for instance: its closing quote was stripped above, although the
        // backslash was meant to escape it.
        if (++i == s.size()) {
            why = "a string ends in a lone backslash";
            return false;
        }
        switch (s[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                why = std::string("unknown escape \\") + s[i];
                return false;
        }
    }
    return true;
}

// The value of a "Name: value" line of the header, or empty.
std::string HeaderField(std::string_view header, std::string_view name) {
    std::size_t at = 0;
    while (at < header.size()) {
        std::size_t end = header.find('\n', at);
        if (end == std::string_view::npos) end = header.size();
        std::string_view line = header.substr(at, end - at);
        // The colon must follow the name directly, so "Language" does not match a "Language-Team:"
        // line. The size test keeps the index inside the line.
        if (line.size() > name.size() && line.substr(0, name.size()) == name &&
            line[name.size()] == ':')
            return std::string(Trim(line.substr(name.size() + 1)));
        at = end + 1;
    }
    return {};
}

// The last keyword read in the current entry, from which ParsePo judges what may follow; None
// means no keyword yet.
enum class Field { None, Context, Id, IdPlural, Str };

}  // namespace

bool ParsePo(std::string_view text, PoFile& out, std::string* error) {
    // Results of an earlier call are dropped first. After a fault, `out` may still hold the
    // entries read before it.
    out = {};
    auto fail = [error](int line, std::string_view why) {
        if (error) *error = At(line, why);
        return false;
    };
    PoEntry entry;
    bool open = false;       // an entry has begun
    bool header = false;     // the entry read is the header
    bool fuzzyNext = false;  // "#, fuzzy" seen for the coming entry
    Field field = Field::None;
    std::string* target = nullptr;
    std::string why;

    auto finish = [&](int line) {
        // Nothing to close, so repeated blank lines and leading comments do no harm.
        if (!open) return true;
        open = false;
        field = Field::None;
        target = nullptr;
        if (entry.forms.empty()) return fail(entry.line, "an entry without msgstr");
        if (!entry.idPlural.empty() && entry.forms.size() < 2 && !entry.forms[0].empty())
            return fail(entry.line, "a plural entry needs msgstr[0] and msgstr[1]");
        // An empty msgid without a context marks the header, wherever it stands. With a context it
        // is kept as an ordinary entry.
        if (entry.id.empty() && entry.context.empty()) {
            if (header) return fail(line, "a second header");
            header = true;
            out.language = HeaderField(entry.forms[0], "Language");
            out.pluralForms = HeaderField(entry.forms[0], "Plural-Forms");
        } else {
            out.entries.push_back(std::move(entry));
        }
        // The entry may have been moved from, so it is reset before the next one fills it.
        entry = {};
        return true;
    };

    Lines lines(text);
    std::string_view raw;
    while (lines.Next(raw)) {
        const int n = lines.number();
        std::string_view line = Trim(raw);
        if (line.empty()) {
            if (!finish(n)) return false;
            continue;
        }
        if (line[0] == '#') {
            // A comment after an entry's strings starts the next entry.
            if (open && field == Field::Str && !finish(n)) return false;
            // Other flags may share the line, as in "#, c-format, fuzzy". The entry before has
            // been closed by now if its strings were complete, so the mark goes to the coming one.
            if (line.size() > 1 && line[1] == ',' && line.find("fuzzy") != std::string_view::npos)
                fuzzyNext = true;
            continue;
        }
        if (line[0] == '"') {
            // The target is cleared when an entry closes, so a quoted line after a blank line is a
            // fault. Within an entry the pieces are joined as they stand: "Hello " and "world"
            // make "Hello world".
            if (!target) return fail(n, "a continued string outside an entry");
            if (!Unquote(line, *target, why)) return fail(n, why);
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        if (space == std::string_view::npos) return fail(n, "expected a keyword and a string");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest = line.substr(space + 1);
        Field next = Field::None;
        if (keyword == "msgctxt")
            next = Field::Context;
        else if (keyword == "msgid")
            next = Field::Id;
        else if (keyword == "msgid_plural")
            next = Field::IdPlural;
        else if (keyword.substr(0, 6) == "msgstr")
            next = Field::Str;
        else
            return fail(n, "unknown keyword \"" + std::string(keyword) + "\"");

        // msgctxt or msgid after a msgstr begins a new entry.
        if ((next == Field::Context || next == Field::Id) && open && field == Field::Str &&
            !finish(n))
            return false;
        // Also true just after the finish above, so one msgid line can close an entry and open the
        // next.
        if (!open) {
            if (next != Field::Context && next != Field::Id)
                return fail(n, "an entry must begin with msgctxt or msgid");
            open = true;
            entry = {};
            entry.line = n;
            entry.fuzzy = fuzzyNext;
            fuzzyNext = false;
        }
        // Here `field` is still the previous keyword and `next` the current one. Together the
        // checks enforce the order msgctxt, msgid, msgid_plural, msgstr, with the first and third
        // optional.
        switch (next) {
            case Field::Context:
                if (field != Field::None) return fail(n, "msgctxt must come first");
                target = &entry.context;
                break;
            case Field::Id:
                if (field != Field::None && field != Field::Context)
                    return fail(n, "msgid out of place");
                target = &entry.id;
                break;
            case Field::IdPlural:
                if (field != Field::Id) return fail(n, "msgid_plural must follow msgid");
                target = &entry.idPlural;
                break;
            case Field::Str: {
                if (field == Field::None || field == Field::Context)
                    return fail(n, "msgstr before msgid");
                std::size_t index = 0;
                // Six characters are a bare "msgstr"; anything beyond must be an index in
                // brackets, which only a plural entry may have.
                if (keyword.size() > 6) {
                    const std::string_view digits = keyword.substr(6);
                    if (digits.size() < 3 || digits.front() != '[' || digits.back() != ']')
                        return fail(n, "expected msgstr[N]");
                    for (char c : digits.substr(1, digits.size() - 2)) {
                        if (c < '0' || c > '9') return fail(n, "expected msgstr[N]");
                        index = index * 10 + static_cast<std::size_t>(c - '0');
                    }
                    if (entry.idPlural.empty()) return fail(n, "msgstr[N] without msgid_plural");
                } else if (!entry.idPlural.empty()) {
                    return fail(n, "a plural entry needs msgstr[N]");
                }
                // Forms must come as 0, 1, 2 and so on, so a place in the vector is the form's
                // number. A second bare msgstr fails here too, as its index stays 0 while one form
                // exists.
                if (index != entry.forms.size()) return fail(n, "msgstr[N] out of order");
                if (index > 8) return fail(n, "too many plural forms");
                // Growing the vector may move the earlier strings, but the target always points to
                // the newest one.
                target = &entry.forms.emplace_back();
                break;
            }
            // Not reached, since an unknown keyword has already returned.
            case Field::None:
                break;
        }
        field = next;
        if (!Unquote(rest, *target, why)) return fail(n, why);
    }
    // Closes the last entry when no blank line follows it.
    return finish(lines.number() + 1);
}

// Order and repetition do not show in the set: "{1} of {0}" and "{0}: {1}, {0}" both give 3. Only
// a single digit counts, so "{10}" adds nothing.
std::uint32_t PlaceholdersOf(std::string_view phrase) {
    std::uint32_t set = 0;
    for (std::size_t i = 0; i + 2 < phrase.size(); ++i)
        if (phrase[i] == '{' && phrase[i + 2] == '}' && phrase[i + 1] >= '0' &&
            phrase[i + 1] <= '9')
            set |= 1u << (phrase[i + 1] - '0');
    return set;
}

bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits tell how many bytes follow; a continuation byte or an invalid
        // lead gives -1.
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        // Also catches a sequence cut off by the end of the text. Code points decoded before a
        // fault stay in `out`.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) return false;
        // The mask keeps the lead's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. For C3 A9
        // that is 3, and (3 << 6) | 0x29 gives U+00E9.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b >> 6) != 0x2) return false;
            c = (c << 6) | (b & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // Refuses a code point written in more bytes than it needs (C0 80 for 0), values past
        // Unicode's end, and surrogates, which utf-8 may not encode.
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

}  // namespace lf
