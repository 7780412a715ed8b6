#pragma once
// The settings row that chooses the language of the game's texts among the shipped ones, each
// listed in its own words ("Deutsch", "Русский"). The choice is stored as an index into the
// shipped list ("Language") and acts at once: every text on screen and every window opened
// later shows in it. Until the player chooses, the game speaks the system's language.

#include "platform/object.h"

namespace lf {

class Dropdown;

class LanguageSetting : public Component {
  public:
    Ref<Dropdown> languageDrop;

    // Lists the languages and shows the one in use.
    void Start() override;
    void SetLanguage();
};

}  // namespace lf
