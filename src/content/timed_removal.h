#pragma once
// Removes its object a while after it was made: a one-off effect or wreck that is not pooled.

#include "platform/object.h"

namespace lf::content {

class TimedRemoval final : public Component {
  public:
    float seconds = 4;  // game time

    TimedRemoval();
    void Start() override;
    void Remove();
};

}  // namespace lf::content
