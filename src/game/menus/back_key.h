#pragma once
// Escape on a keyboard, Back on a phone: the key shuts the topmost open window of a screen as
// its own close button would, or does the screen's default when none is open (a run pauses).
#include <functional>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/ui.h"

namespace lf {

class BackKey : public Component {
  public:
    struct Window {
        Ref<GameObject> window;
        Ref<Button> close;  // pressed for the key
    };
    std::vector<Window> windows;  // in drawing order, the topmost last
    std::function<void()> whenClear;

    // Adds a window whose close button is at `closePath` below it.
    void Add(GameObject& window, std::string_view closePath);
    void Update() override;
};

}  // namespace lf
