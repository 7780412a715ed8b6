#pragma once
// The garage's word to the player about the saved game, at the first visit of a run after the
// store met something the player must know: a saved game it could not read (this is a new
// game), or another copy of the game holding the saved data (nothing played here is kept). The
// window shows the text and its OK button closes it; the store says each thing once a run.

#include <string_view>

#include "platform/object.h"
#include "platform/prefs.h"

namespace lf {

class Text;

class SaveNotice : public Component {
  public:
    Ref<GameObject> window;
    Ref<Text> message;

    void Start() override;

    // What the player reads for a notice (empty for None): the one place of these texts.
    static std::string_view Words(PrefsNotice notice);
};

}  // namespace lf
