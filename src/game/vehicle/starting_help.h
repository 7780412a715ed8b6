#pragma once
// Waits for two counted taps (ClickCounter raises counter), then reveals the Tutorial drag
// area and removes itself. Gone at start once the help has been completed.

#include "platform/object.h"

namespace lf {

class Tutorial;

class StartingHelp : public Component {
  public:
    Ref<Tutorial> tutorial;
    int counter = 0;

    void Start() override;
    void Update() override;
};

}  // namespace lf
