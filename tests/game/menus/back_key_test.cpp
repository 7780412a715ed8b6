// Escape on a keyboard, Back on a phone: the topmost open window shuts as its close button would,
// and only with none open does the screen's default run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/menus/back_key.h"
#include "game/support/game_test.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace lf {
namespace {

class BackKeyTest : public test::GameTest {
  protected:
    // A screen with `count` windows in drawing order, each shut by its "Card/Close" button;
    // window `noButton` has its button elsewhere, so the key finds none.
    void Build(int count, int noButton = -1) {
        Scene([=, this](Engine& e) {
            back_ = &e.CreateObject("Screen").AddComponent<BackKey>();
            back_->whenClear = [this] { ++cleared_; };
            for (int i = 0; i < count; ++i) {
                GameObject& window = e.CreateObject("Window " + std::to_string(i));
                GameObject& card = e.CreateObject("Card", &window.transform());
                GameObject& close =
                    e.CreateObject(i == noButton ? "Elsewhere" : "Close", &card.transform());
                close.AddComponent<Button>().onClick.AddListener([this, i, &window] {
                    shut_.push_back(i);
                    window.SetActive(false);
                });
                back_->Add(window, "Card/Close");
                windows_.push_back(&window);
            }
        });
    }
    // Down for a frame, then up.
    void Press() {
        rt().input().SetKey(Key::Escape, true);
        Frames(1);
        rt().input().SetKey(Key::Escape, false);
        Frames(1);
    }

    BackKey* back_ = nullptr;
    std::vector<GameObject*> windows_;
    std::vector<int> shut_;
    int cleared_ = 0;
};

TEST_F(BackKeyTest, ShutsTheTopmostOpenWindowFirstThenDoesTheDefault) {
    Build(3);
    windows_[1]->SetActive(false);  // shut already: the key passes over it
    Frames(1);
    Press();
    EXPECT_EQ(shut_, std::vector<int>{2});
    Press();
    EXPECT_EQ(shut_, (std::vector<int>{2, 0}));
    EXPECT_EQ(cleared_, 0);
    Press();
    EXPECT_EQ(cleared_, 1) << "no window open: the screen's own back";
    EXPECT_EQ(shut_.size(), 2u);
}

TEST_F(BackKeyTest, AHeldKeyCountsOncePerPress) {
    Build(2);
    Frames(1);
    rt().input().SetKey(Key::Escape, true);
    Frames(10);
    EXPECT_EQ(shut_, std::vector<int>{1});
    rt().input().SetKey(Key::Escape, false);
    Frames(10);
    EXPECT_EQ(shut_, std::vector<int>{1});
}

// A window in sight keeps the key even without a close button to press (the default must not
// run behind it), while a window that is gone counts as shut.
TEST_F(BackKeyTest, AnOpenWindowWithoutItsButtonKeepsTheKeyAndAGoneOneDoesNot) {
    Build(2, 1);
    Frames(1);
    Press();
    EXPECT_TRUE(shut_.empty());
    EXPECT_EQ(cleared_, 0);
    EXPECT_TRUE(windows_[1]->activeSelf());
    Destroy(*windows_[1]);
    Frames(1);
    Press();
    EXPECT_EQ(shut_, std::vector<int>{0});
    back_->whenClear = nullptr;  // a screen with no default: the key does nothing
    Press();
    EXPECT_EQ(cleared_, 0);
}

}  // namespace
}  // namespace lf
