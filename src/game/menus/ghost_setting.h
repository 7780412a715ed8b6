#pragma once
// The settings' FREE RIDE ghost switch (the VIEW page): on, the best FREE RIDE run's ghost
// drives beside the car; off, it is hidden. Stored at once as "HideGhost" (1 hides it), and a
// ghost on the road (the pause menu's settings) follows at once.

#include "platform/object.h"

namespace lf {

class Toggle;

class GhostSetting : public Component {
  public:
    Ref<Toggle> show;

    void Start() override;
};

}  // namespace lf
