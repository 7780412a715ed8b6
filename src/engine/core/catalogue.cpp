/*
 * Answers text lookups in the current language, falling back to the English phrase the caller
 * passed in. Load and AddLanguage parse PO text, Fill turns it into a sorted book, and Rebuild
 * then derives the language names and the character set from the books. Get and Plural search a
 * book by halves on context and id, so its entries must stay sorted. A language's number is its
 * index in books_, with English at 0.
 */
#include "engine/core/catalogue.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <tuple>

#include "engine/core/po_file.h"
#include "platform/log.h"

namespace lf {

namespace {

// An empty file counts as read and gives empty text.
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

// The tuple holds references, so it must not outlive the entry. Sorting, the duplicate check and
// Before all depend on this one order: context first, then id.
auto KeyOf(const Catalogue::Entry& e) {
    return std::tie(e.context, e.id);
}

bool Before(const Catalogue::Entry& e, std::string_view context, std::string_view id) {
    return std::tie(e.context, e.id) < std::tuple<std::string_view, std::string_view>(context, id);
}

// "de_DE.UTF-8@euro" -> language "de", region "DE"; "pt-BR" -> "pt", "BR".
void SplitTag(std::string_view tag, std::string& language, std::string& region) {
    // The encoding goes first, so that "C.UTF-8" comes out as plain "c", which Find turns away.
    tag = tag.substr(0, tag.find_first_of(".@"));
    const std::size_t cut = tag.find_first_of("_-");
    language.clear();
    region.clear();
    for (char c : tag.substr(0, cut))
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (cut != std::string_view::npos)
        for (char c : tag.substr(cut + 1))
            region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

}  // namespace

// English is put in before any Load, so index 0 exists at all times; Plural and AddLanguage count
// on that.
Catalogue::Catalogue() {
    source_.code = "en";
    source_.name = "English";
    books_.push_back(source_);
    Rebuild();
}

Catalogue::~Catalogue() = default;

// A translation's book.rule must be parsed before this runs, as the number of forms is checked
// against it. An entry left out here is simply not found later, and that is what makes English
// show.
void Catalogue::Fill(Book& book, const PoFile& file, bool source, std::string* problems) {
    auto problem = [&](const PoEntry& e, std::string_view what) {
        if (!problems) return;
        *problems += "\n  line " + std::to_string(e.line) + ": ";
        *problems += what;
    };
    book.entries.clear();
    for (const PoEntry& e : file.entries) {
        if (e.fuzzy) continue;  // not yet checked by a translator: English shows instead
        Entry entry{e.context, e.id, e.idPlural, {}};
        if (source) {
            entry.forms.push_back(e.id);
            if (!e.idPlural.empty()) entry.forms.push_back(e.idPlural);
        } else {
            // Both English phrases count together: if the plural uses a placeholder that the
            // singular lacks, every non-empty form still needs it.
            const std::uint32_t wanted = PlaceholdersOf(e.id) | PlaceholdersOf(e.idPlural);
            bool kept = true;
            for (const std::string& form : e.forms)
                if (!form.empty() && PlaceholdersOf(form) != wanted) kept = false;
            if (!kept) {
                problem(e, "the translation of \"" + e.id + "\" changes its placeholders");
                continue;
            }
            if (!e.idPlural.empty() && static_cast<int>(e.forms.size()) != book.rule.count() &&
                !e.forms[0].empty()) {
                problem(e, "\"" + e.id + "\" needs " + std::to_string(book.rule.count()) +
                               " plural forms");
                continue;
            }
            entry.forms = e.forms;
        }
        book.entries.push_back(std::move(entry));
    }
    std::sort(book.entries.begin(), book.entries.end(),
              [](const Entry& a, const Entry& b) { return KeyOf(a) < KeyOf(b); });
    // Sorting has put equal keys side by side. Both entries stay in the book; Load only logs the
    // repeat, while AddLanguage refuses the text.
    for (std::size_t i = 1; i < book.entries.size(); ++i)
        if (KeyOf(book.entries[i]) == KeyOf(book.entries[i - 1]) && problems)
            *problems += "\n  \"" + book.entries[i].id + "\" appears twice";
    // Comes after the sort because Lookup needs it. Without such an entry the name the caller set
    // stays.
    if (const Entry* name = Lookup(book, kNameContext, "English");
        name && !name->forms.empty() && !name->forms[0].empty())
        book.name = name->forms[0];
}

bool Catalogue::Load(const std::string& folder, Log* log) {
    auto report = [log](LogLevel level, const std::string& message) {
        if (log) log->Write(level, message);
    };
    std::string list, text, error;
    const std::string templatePath = folder + "/" + std::string(kTemplate);
    // This and the parse of the template come before source_ and books_ are touched, so a failed
    // Load leaves the catalogue as it was.
    if (!ReadFile(folder + "/" + std::string(kLanguageList), list) ||
        !ReadFile(templatePath, text)) {
        report(LogLevel::Error, "texts: no catalogue in " + folder + " (English only)");
        return false;
    }
    PoFile file;
    if (!ParsePo(text, file, &error)) {
        report(LogLevel::Error, "texts: " + templatePath + ": " + error + " (English only)");
        return false;
    }
    Book english;
    english.code = "en";
    english.name = "English";
    Fill(english, file, true, nullptr);
    // The languages held so far are dropped here. books_[0] gets the template's entries too,
    // although Get and Plural never search language 0.
    source_ = english;
    books_.assign(1, std::move(english));

    std::istringstream lines(list);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string code;
        while (words >> code) {
            Book book;
            book.code = code;
            book.name = code;
            const std::string path = folder + "/" + code + ".po";
            std::string problems;
            if (!ReadFile(path, text)) {
                report(LogLevel::Error,
                       "texts: " + path + " is missing; " + code + " shows English");
            } else if (!ParsePo(text, file, &error)) {
                report(LogLevel::Error,
                       "texts: " + path + ": " + error + "; " + code + " shows English");
            } else if (!book.rule.Parse(file.pluralForms, &error)) {
                report(LogLevel::Error,
                       "texts: " + path + ": " + error + "; " + code + " shows English");
            } else {
                Fill(book, file, false, &problems);
                if (!problems.empty()) report(LogLevel::Warning, "texts: " + path + ":" + problems);
            }
            // Added even when its file failed: numbers follow the list, and a gap would shift each
            // later language by one.
            books_.push_back(std::move(book));
        }
    }
    Rebuild();
    return true;
}

// Stricter than Load: one bad entry refuses the whole text, and books_ stays unchanged.
bool Catalogue::AddLanguage(std::string_view code, std::string_view poText, std::string* error) {
    PoFile file;
    if (!ParsePo(poText, file, error)) return false;
    Book book;
    book.code = code;
    book.name = code;
    if (!file.pluralForms.empty() && !book.rule.Parse(file.pluralForms, error)) return false;
    std::string problems;
    Fill(book, file, false, &problems);
    if (!problems.empty()) {
        if (error) *error = problems;
        return false;
    }
    // The search skips index 0, so the English book is never replaced. A language replaced in
    // place keeps its number, and with it the player's choice.
    auto same = std::find_if(books_.begin() + 1, books_.end(),
                             [&](const Book& b) { return b.code == code; });
    if (same != books_.end())
        *same = std::move(book);
    else
        books_.push_back(std::move(book));
    Rebuild();
    return true;
}

void Catalogue::Rebuild() {
    names_.clear();
    for (const Book& b : books_) names_.push_back({b.code, b.name});
    characters_.clear();
    // English phrases count whatever the language, since a missing translation shows them.
    for (const Entry& e : source_.entries) {
        AddCharacters(e.id);
        AddCharacters(e.idPlural);
    }
    for (const Book& b : books_)
        for (const Entry& e : b.entries)
            for (const std::string& f : e.forms) AddCharacters(f);
    std::sort(characters_.begin(), characters_.end());
    characters_.erase(std::unique(characters_.begin(), characters_.end()), characters_.end());
    // A reload can leave fewer languages than the chosen number.
    if (current_ >= static_cast<int>(books_.size())) current_ = 0;
}

void Catalogue::AddCharacters(std::string_view text) {
    std::vector<char32_t> decoded;
    if (DecodeUtf8(text, decoded))
        characters_.insert(characters_.end(), decoded.begin(), decoded.end());
}

// An index out of range means English. generation_ rises only on a real change, so comparing it
// with the last value seen tells whether texts must be fetched again.
void Catalogue::SetLanguage(int index) {
    if (index < 0 || index >= static_cast<int>(books_.size())) index = 0;
    if (index == current_) return;
    current_ = index;
    ++generation_;
}

// The 0 is a dummy, as the key sought is captured by the lambda. lower_bound gives the first entry
// not before that key, which may be a different one, hence the test for equality.
const Catalogue::Entry* Catalogue::Lookup(const Book& book, std::string_view context,
                                          std::string_view id) const {
    auto it = std::lower_bound(book.entries.begin(), book.entries.end(), 0,
                               [&](const Entry& e, int) { return Before(e, context, id); });
    if (it == book.entries.end() || it->context != context || it->id != id) return nullptr;
    return &*it;
}

std::string_view Catalogue::Get(std::string_view english) const {
    return Get({}, english);
}

// The result views either the caller's own text or a string inside books_, so it must not be kept
// across a Load or AddLanguage.
std::string_view Catalogue::Get(std::string_view context, std::string_view english) const {
    if (current_ == 0) return english;
    const Entry* e = Lookup(books_[static_cast<std::size_t>(current_)], context, english);
    if (!e || e->forms.empty() || e->forms[0].empty()) return english;
    return e->forms[0];
}

std::string_view Catalogue::Plural(std::string_view english, std::string_view englishPlural,
                                   long long n) const {
    const Book& book = books_[static_cast<std::size_t>(current_)];
    if (current_ != 0) {
        const Entry* e = Lookup(book, {}, english);
        if (e && !e->forms.empty() && !e->forms[0].empty()) {
            // The language's own rule picks the form. If the second of three forms is empty, only
            // counts that pick index 1 show English.
            const auto form = static_cast<std::size_t>(book.rule.Form(n));
            if (form < e->forms.size() && !e->forms[form].empty()) return e->forms[form];
        }
    }
    return source_.rule.Form(n) == 0 ? english : englishPlural;
}

int Catalogue::Find(std::string_view tag) const {
    std::string language, region, codeLanguage, codeRegion;
    SplitTag(tag, language, region);
    if (language.empty() || language == "c" || language == "posix") return -1;
    int sameLanguage = -1;
    for (std::size_t i = 0; i < books_.size(); ++i) {
        SplitTag(books_[i].code, codeLanguage, codeRegion);
        if (codeLanguage != language) continue;
        if (codeRegion == region) return static_cast<int>(i);
        // Only a fallback, since the exact region may come later: with "pt_BR" before "pt_PT",
        // "pt" gives the first and "pt_PT" the second.
        if (sameLanguage < 0) sameLanguage = static_cast<int>(i);
    }
    return sameLanguage;
}

// The order of wishes beats the closeness of the match: for "de_AT" then "fr", a shipped "de" wins
// over an exact "fr".
int Catalogue::Choose(std::span<const std::string> wanted) const {
    for (const std::string& tag : wanted)
        if (int i = Find(tag); i >= 0) return i;
    return 0;
}

}  // namespace lf
