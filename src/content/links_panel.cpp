/*
 * Builds a strip of five link buttons on the given area and wires them to one OgPanel component
 * there. The panel is added first, because each button's click listener keeps a Ref to it and
 * calls one of its methods. The CentredRow component then closes the row up whenever the number of
 * shown buttons changes.
 */
#include "content/links_panel.h"

#include "content/interface_parts.h"
#include "content/menu_widgets.h"
#include "game/menus/amazon_switcher.h"
#include "game/menus/main_menu.h"
#include "game/menus/og_panel.h"
#include "platform/engine.h"
#include "platform/ui.h"

namespace lf::content {

namespace {

// Five buttons of 184 with four gaps of 20 make a full row 1000 units wide.
constexpr float kWidth = 184;
constexpr float kGap = 20;
constexpr float kHeight = 110;
constexpr Color kLink{0.22f, 0.26f, 0.36f, 1};
constexpr Color kCaption{0.66f, 0.72f, 0.84f, 1};

// Keeps the shown buttons side by side and centred: a store's build may hide one of them (the
// rate button on Amazon) once the panel has started, and a hole in the row looks broken.
class CentredRow final : public Component {
  public:
    void LateUpdate() override {
        Transform& row = transform();
        int shown = 0;
        for (int i = 0; i < row.childCount(); ++i)
            if (row.GetChild(i).gameObject().activeSelf()) ++shown;
        // Only a change in the number of shown buttons moves them, so most frames end here with
        // just the count done.
        if (shown == laidOut_) return;
        laidOut_ = shown;
        // Centre of the leftmost button, with the row centred on 0. Five shown start at -408 and
        // step by 204 to 408; four shown start at -306 and end at 306.
        float x = -0.5f * static_cast<float>(shown - 1) * (kWidth + kGap);
        for (int i = 0; i < row.childCount(); ++i) {
            GameObject& child = row.GetChild(i).gameObject();
            auto* rect = child.GetComponent<RectTransform>();
            if (!child.activeSelf() || !rect) continue;
            rect->setAnchoredPosition({x, rect->anchoredPosition().y});
            x += kWidth + kGap;
        }
    }

  private:
    // No count can equal -1, so the first LateUpdate lays the row out.
    int laidOut_ = -1;
};

// Slot 2 is the middle of the row and slots 0 and 4 its ends, at -408 and 408: the same places
// CentredRow gives five shown buttons.
Button& Link(Engine& e, Transform& area, int slot, std::string_view name, std::string_view label,
             Color color, OgPanel& panel, void (OgPanel::*action)()) {
    const float x = static_cast<float>(slot - 2) * (kWidth + kGap);
    Button& b =
        MenuButton(e, area, name, label, color, {0.5f, 0.5f}, {x, 8}, {kWidth, kHeight}, 34);
    Ref<OgPanel> target = panel;
    b.onClick.AddListener([target, action] {
        // The panel is looked up at each click, so a press after it has gone does nothing.
        if (OgPanel* p = target.get()) (p->*action)();
    });
    return b;
}

// A line under a button that only one store's build shows.
void StoreCaption(Engine& e, Transform& button, std::string_view text, bool amazon) {
    // Both captions of a button take this same spot, just below its bottom edge.
    GameObject& go = Pinned(e, button, amazon ? "Amazon Caption" : "Store Caption", {0.5f, 0},
                            {0, -34}, {kWidth + 40, 34});
    Text& t = Label(go, text, 24, kCaption);
    t.outlineWidth = 0;
    go.AddComponent<AmazonSwitcher>().isAmazon = amazon;
}

}  // namespace

void BuildLinksPanel(Engine& e, Transform& area) {
    auto& panel = area.gameObject().AddComponent<OgPanel>();
    Button& rate = Link(e, area, 0, "Rate", "RATE", kLink, panel, &OgPanel::OnBtnRate);
    panel.btnRate = rate.gameObject();
    Button& more = Link(e, area, 1, "More Games", "MORE", kLink, panel, &OgPanel::OnBtnMore);
    StoreCaption(e, more.transform(), "games by us", false);
    StoreCaption(e, more.transform(), "on Amazon", true);
    Link(e, area, 2, "Follow", "FOLLOW", kLink, panel, &OgPanel::OnBtnFb);
    Link(e, area, 3, "Community", "CLUB", kLink, panel, &OgPanel::OnBtnVk);
    Button& coins =
        Link(e, area, 4, "Free Coins", "", menu::kYellow, panel, &OgPanel::OnBtnFreeCoins);
    Text& reward = ButtonLabel(coins);
    // The amount comes from the menu's own constant, so the label follows it. The phrase takes two
    // lines, hence the smaller type.
    reward.SetPhrase("FREE\n{0}", {MainMenu::kRewardCoins});
    reward.fontSize = 30;
    // CentredRow counts direct children of its own object, so it belongs on the area itself; the
    // captions hang under a button and are not counted.
    area.gameObject().AddComponent<CentredRow>();
}

}  // namespace lf::content
