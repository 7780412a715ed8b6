#pragma once
// The colour of a bandit's marker in the player's colour palette (Graphics::palette()), so the
// marker and the bandit's aim line agree; its shape, a triangle pointing down at the car edged
// in white, is the cue that needs no colour. It follows a change of palette at once.

#include "platform/object.h"

namespace lf {

class Image;

class MarkerLook : public Component {
  public:
    Ref<Image> face;

    void OnEnable() override { Apply(); }
    void LateUpdate() override;

  private:
    void Apply();
    int applied_ = -1;
};

}  // namespace lf
