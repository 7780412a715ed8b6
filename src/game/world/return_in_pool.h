#pragma once
// Gives its pooled object back after a time: each time the object is shown, Return is called
// after timer seconds of game time.

#include <string>

#include "platform/object.h"

namespace lf {

class ReturnInPool : public Component {
  public:
    float timer = 0;
    std::string tagName;  // the pool to return to

    ReturnInPool();
    void OnEnable() override;
    void OnDisable() override;
    void Return();
};

}  // namespace lf
