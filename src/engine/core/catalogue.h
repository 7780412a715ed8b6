#pragma once
// The catalogue of player texts (platform/texts.h), read from a folder of gettext files:
//
//   LINGUAS        the languages in the order the player's choice counts them (English first)
//   lanefire.pot   the template: every English phrase, with notes for translators
//   <code>.po      one translation per language ("de.po", "pt_BR.po")
//
// Without a folder it holds English alone, which is what bare test runtimes use. A language
// whose file is missing or broken stays in the list and shows English; what is wrong goes to
// the log. So does a translation that loses or adds a placeholder: that phrase shows English.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/plural_rule.h"
#include "platform/texts.h"

namespace lf {

class Log;
struct PoFile;

class Catalogue final : public Texts {
  public:
    static constexpr std::string_view kTemplate = "lanefire.pot";
    static constexpr std::string_view kLanguageList = "LINGUAS";
    // The entry each translation gives its language's own name under.
    static constexpr std::string_view kNameContext = "language name";

    Catalogue();
    ~Catalogue() override;

    // Reads the folder. Returns false when it has no language list or template (the catalogue
    // then holds English alone); problems with single languages are logged, not returned.
    bool Load(const std::string& folder, Log* log);
    // Adds or replaces a language from the text of a PO file (tests). False, with *error, when
    // the text is not a PO file.
    bool AddLanguage(std::string_view code, std::string_view poText, std::string* error);

    // The index of the shipped language a locale or language tag names ("de_DE.UTF-8", "pt-BR",
    // "fr"), or -1. A region that is not shipped falls back to its language ("de_AT" is "de",
    // "pt" is "pt_BR").
    int Find(std::string_view tag) const;
    // The first of the wanted tags that names a shipped language; English when none does.
    int Choose(std::span<const std::string> wanted) const;

    // ---- Texts ----
    std::span<const Language> languages() const override { return names_; }
    int language() const override { return current_; }
    void SetLanguage(int index) override;
    std::uint32_t generation() const override { return generation_; }
    std::string_view Get(std::string_view english) const override;
    std::string_view Get(std::string_view context, std::string_view english) const override;
    std::string_view Plural(std::string_view english, std::string_view englishPlural,
                            long long n) const override;
    std::span<const char32_t> characters() const override { return characters_; }

    // ---- for checks of the shipped files ----
    struct Entry {
        std::string context;
        std::string id;
        std::string idPlural;
        std::vector<std::string> forms;  // what the language shows; empty ones fall back
    };
    struct Book {
        std::string code;
        std::string name;
        PluralRule rule;
        std::vector<Entry> entries;  // sorted by (context, id)
    };
    std::span<const Book> books() const { return books_; }
    // The template's entries (English), sorted like a book's.
    std::span<const Entry> phrases() const { return source_.entries; }

  private:
    const Entry* Lookup(const Book& book, std::string_view context, std::string_view id) const;
    // The entries of a parsed file into a book; what is wrong with single entries goes to
    // *problems (those entries show English).
    void Fill(Book& book, const PoFile& file, bool source, std::string* problems);
    void Rebuild();
    void AddCharacters(std::string_view text);

    Book source_;              // English, from the template
    std::vector<Book> books_;  // every language, English first (books_[0] is empty)
    std::vector<Language> names_;
    std::vector<char32_t> characters_;
    int current_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace lf
