#pragma once
// Which on-screen controls the level shows: the steering buttons with the aim stick, or the two
// drag halves. Each set has its own drag help (a Tutorial) that the first-run help reveals; the
// layout points StartingHelp at the one on screen. The choice is the player's setting
// ("ControlScheme"), read when the level starts and applied again when it changes in the pause
// menu's settings. Keys and game controllers steer and aim the same under either.

#include "platform/object.h"

namespace lf {

class Prefs;
class StartingHelp;
class Tutorial;

enum class ControlScheme { Buttons = 0, TwoThumbs = 1 };

// The stored scheme; a value that names none reads as the default.
ControlScheme StoredControlScheme(Prefs& prefs);
inline constexpr ControlScheme kDefaultControlScheme = ControlScheme::TwoThumbs;

class ControlsLayout : public Component {
  public:
    Ref<GameObject> buttons;  // the steering buttons and the aim stick
    Ref<GameObject> thumbs;   // the two drag halves
    Ref<Tutorial> buttonsHelp;
    Ref<Tutorial> thumbsHelp;
    Ref<StartingHelp> startingHelp;

    void Awake() override;
    void Apply(ControlScheme scheme);
    ControlScheme scheme() const { return scheme_; }

    // The drag help of the controls on screen; null once it has gone.
    Tutorial* aimHelp() const;
    // The player has dragged the help away (in this run or an earlier one).
    bool aimLearned() const { return !buttonsHelp || !thumbsHelp; }
    // Shows the drag help of the controls on screen with its finger, as the first-run help does
    // after two taps.
    void RevealAimHelp();

  private:
    ControlScheme scheme_ = kDefaultControlScheme;
};

}  // namespace lf
