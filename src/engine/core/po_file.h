#pragma once
// Our own small reader of gettext's PO files: the entries (context, phrase, plural phrase and
// the translated forms), their flags, and the header's language and plural rule. It reads what
// msgfmt accepts for the game's catalogue: comments, msgctxt, msgid, msgid_plural, msgstr and
// msgstr[N], strings continued over several lines, and the escapes \n \t \r \" \\.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lf {

struct PoEntry {
    std::string context;
    std::string id;                  // the English phrase; empty for the header
    std::string idPlural;            // the English plural phrase, for a phrase led by a number
    std::vector<std::string> forms;  // msgstr, or msgstr[0..]: empty strings are untranslated
    bool fuzzy = false;              // marked "#, fuzzy": not yet checked, so not used
    int line = 0;                    // where the entry starts, for messages
};

struct PoFile {
    std::vector<PoEntry> entries;  // the header left out
    std::string language;          // the header's "Language:"
    std::string pluralForms;       // the header's "Plural-Forms:" value
};

// Parses `text`. On a fault returns false with *error saying where ("line 12: ...").
bool ParsePo(std::string_view text, PoFile& out, std::string* error);

// The numbered placeholders a phrase holds, {0} to {9}, as a bit set.
std::uint32_t PlaceholdersOf(std::string_view phrase);

// Appends the code points of utf-8 text; false on a malformed sequence.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace lf
