#pragma once
// Tabs over pages: pressing a tab shows its page and hides the others, and lights the tab.
// The first tab's page shows whenever the group is shown again, so a window always opens on the
// same page.

#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class Button;
class Image;

class TabGroup : public Component {
  public:
    struct Tab {
        Ref<Button> button;
        Ref<Image> face;  // lit while its page shows
        Ref<GameObject> page;
    };
    std::vector<Tab> tabs;
    Color chosenColor = Color::white();
    Color idleColor = Color::white();

    void Awake() override;
    void OnEnable() override;

    // Shows page `index` (clamped to the tabs) and hides the others.
    void Show(int index);
    int shown() const { return shown_; }

  private:
    int shown_ = 0;
};

}  // namespace lf
