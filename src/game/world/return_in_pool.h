#pragma once
// Gives its pooled object back after a time: each time the object is shown, Return is called
// after timer seconds of game time.

#include "platform/fixed_text.h"
#include "platform/object.h"

namespace lf {

class ReturnInPool : public Component {
  public:
    float timer = 0;
    FixedText<63> tagName;  // the pool to return to (in place: a player's wreck is made in play)

    ReturnInPool();
    void OnEnable() override;
    void OnDisable() override;
    void Return();
};

}  // namespace lf
