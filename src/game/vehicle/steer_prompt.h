#pragma once
// The first-run steering prompt: shown on the steering controls from the level's first frame
// until the car first steers, by any means (a button, a drag, a key, a game controller). Then
// "SteerHelp" = 1 is stored and the prompt never shows again.

#include <vector>

#include "platform/object.h"

namespace lf {

class InputSystem;

class SteerPrompt : public Component {
  public:
    Ref<InputSystem> input;
    std::vector<Ref<GameObject>> prompts;  // one on each set of controls, built hidden

    void Awake() override;
    void Update() override;

    // Steering below this share of full lock is the wheel at rest, not the player steering.
    static constexpr float kSteered = 0.05f;

  private:
    void Finish();
};

}  // namespace lf
