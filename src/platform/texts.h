#pragma once
// The texts a player reads, in the player's language. Every phrase lives in one catalogue
// (data/locale/: a template of the English phrases and a translation file per language), read
// when the game starts, and is written as a whole with numbered placeholders ("LEVEL {0}")
// filled in by FormatText (platform/text_format.h), never glued from pieces. The English phrase
// is the key: code asks for "PLAY" and gets "JOUER" in French. A phrase that needs two
// translations for two places takes a context ("GAME" the settings tab).
//
// Every language is read at start, so switching is instant and the views handed out stay
// valid for the catalogue's whole life.

#include <cstdint>
#include <span>
#include <string_view>

namespace lf {

struct Language {
    std::string_view code;  // "en", "de", "pt_BR"
    std::string_view name;  // the language's own name: "Deutsch", "Русский"
};

class Texts {
  public:
    virtual ~Texts() = default;

    // The shipped languages, English (the source) first. An index into this list is what the
    // player's choice stores, so new languages only ever go at the end.
    virtual std::span<const Language> languages() const = 0;
    virtual int language() const = 0;
    // Out-of-range indices mean English.
    virtual void SetLanguage(int index) = 0;
    // Rises with every switch of language, so whatever shows a phrase knows to look it up again.
    virtual std::uint32_t generation() const = 0;

    // The phrase in the language in use: its translation, or the English itself (the caller's
    // own characters) where the language has none.
    virtual std::string_view Get(std::string_view english) const = 0;
    virtual std::string_view Get(std::string_view context, std::string_view english) const = 0;
    // A phrase led by a number ("{0} COINS"): the form the language in use takes for n.
    virtual std::string_view Plural(std::string_view english, std::string_view englishPlural,
                                    long long n) const = 0;

    // Every character the shipped phrases use, in any language, ascending: what the fonts must
    // hold.
    virtual std::span<const char32_t> characters() const = 0;
};

}  // namespace lf
