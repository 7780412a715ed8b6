#pragma once
// A tap target of the first-run help: its first press raises StartingHelp's counter once and
// removes this counter.

#include "platform/object.h"

namespace lf {

class ClickCounter : public Component {
  public:
    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;

  private:
    bool counted_ = false;
};

}  // namespace lf
