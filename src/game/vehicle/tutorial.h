#pragma once
// The first-run steering help's drag area with its animated finger. Hidden and disabled when
// created; StartingHelp reveals it. The first drag on it stores "Tutorial" = 1 for good.

#include "platform/object.h"

namespace lf {

class Tutorial : public Component {
  public:
    Ref<GameObject> finger;

    void Awake() override;
    void OnDrag(const PointerEventData& e) override;
    // Makes the help show again in the next run; nothing in the game calls it.
    void Tutor();

  private:
    void Finish();
};

}  // namespace lf
