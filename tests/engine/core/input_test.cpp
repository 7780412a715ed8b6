// Input's buttons and what presses them: the default bindings, rebinding, the fixed back keys,
// controller buttons, waiting for a key to bind, and the names of keys.

#include <gtest/gtest.h>

#include "platform/input.h"

namespace lf {
namespace {

namespace C = KeyCodes;

TEST(InputBindings, EachDefaultPlacePressesItsButton) {
    struct Case {
        KeyCode key;
        PadButton button;
        Key pressed;
    };
    const Case cases[] = {
        {C::Left, PadButton::DpadLeft, Key::Left},    {C::A, PadButton::LeftShoulder, Key::Left},
        {C::Right, PadButton::DpadRight, Key::Right}, {C::D, PadButton::RightShoulder, Key::Right},
        {C::P, PadButton::Start, Key::Escape},        {C::Escape, PadButton::B, Key::Escape},
        {C::Return, PadButton::A, Key::Enter},
    };
    for (const Case& c : cases) {
        Input in;
        in.SetPhysicalKey(c.key, true);
        EXPECT_TRUE(in.GetKeyDown(c.pressed)) << c.key;
        EXPECT_TRUE(in.GetKey(c.pressed)) << c.key;
        in.BeginFrame();
        in.SetPhysicalKey(c.key, false);
        EXPECT_TRUE(in.GetKeyUp(c.pressed)) << c.key;
        in.SetPadButton(c.button, true);
        EXPECT_TRUE(in.GetKey(c.pressed)) << static_cast<int>(c.button);
        in.SetPadButton(c.button, false);
        EXPECT_FALSE(in.GetKey(c.pressed));
    }
    Input in;
    in.SetPhysicalKey(C::Left, true);
    in.SetPhysicalKey(C::D, true);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);  // both ways at once cancel out
    in.SetPhysicalKey(C::Left, false);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
}

TEST(InputBindings, ARebindingMovesTheButtonToItsNewKeys) {
    Input in;
    in.SetBinding(Key::Left, {{4 + ('J' - 'A'), C::None}, {PadButton::X, PadButton::None}});
    in.SetPhysicalKey(C::Left, true);
    in.SetPhysicalKey(C::A, true);
    in.SetPadButton(PadButton::DpadLeft, true);
    EXPECT_FALSE(in.GetKey(Key::Left));  // the old places press nothing now
    in.SetPhysicalKey(4 + ('J' - 'A'), true);
    EXPECT_TRUE(in.GetKey(Key::Left));
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);
    in.SetPhysicalKey(4 + ('J' - 'A'), false);
    in.SetPadButton(PadButton::X, true);
    EXPECT_TRUE(in.GetKey(Key::Left));

    // Escape goes back whatever the pause button is bound to; a bot's direct press still works.
    in.SetBinding(Key::Escape, {});
    in.SetPhysicalKey(C::Escape, true);
    EXPECT_TRUE(in.GetKeyDown(Key::Escape));
    in.SetPhysicalKey(C::Escape, false);
    in.SetPadButton(PadButton::X, false);
    in.SetKey(Key::Right, true);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
}

TEST(InputBindings, AKeyHeldWhenItIsBoundHoldsWithoutAPress) {
    Input in;
    in.SetPhysicalKey(4 + ('K' - 'A'), true);
    in.BeginFrame();
    in.SetBinding(Key::Escape, {{4 + ('K' - 'A'), C::None}, {}});
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));  // a bindings window must not also close
}

TEST(InputBindings, WhileWaitingForAKeyNothingIsPressed) {
    Input in;
    in.SetPhysicalKey(C::Left, true);
    in.SetCapturing(true);
    EXPECT_FALSE(in.GetKey(Key::Left));
    in.BeginFrame();
    in.SetPhysicalKey(C::Escape, true);
    in.SetPadButton(PadButton::Y, true);
    in.SetPhysicalKey(C::Space, true);
    EXPECT_EQ(in.keyPressed(), C::Escape);  // the first this frame
    EXPECT_EQ(in.buttonPressed(), PadButton::Y);
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    EXPECT_FALSE(in.GetKey(Key::Space));
    in.SetCapturing(false);  // the keys still down hold their buttons, without a press
    EXPECT_TRUE(in.GetKey(Key::Escape));
    EXPECT_FALSE(in.GetKeyDown(Key::Escape));
    in.BeginFrame();
    EXPECT_EQ(in.keyPressed(), C::None);
    EXPECT_EQ(in.buttonPressed(), PadButton::None);
    in.SetPhysicalKey(C::Left, true);  // a repeat of a held key is no new press
    EXPECT_EQ(in.keyPressed(), C::None);
}

TEST(InputBindings, KeysHaveTheirNamesWithoutAWindow) {
    Input in;
    struct Case {
        KeyCode code;
        const char* name;
    };
    const Case cases[] = {
        {C::A, "A"},         {29, "Z"},  {30, "1"},   {39, "0"},           {C::Left, "Left"},
        {C::Space, "Space"}, {58, "F1"}, {69, "F12"}, {225, "Left Shift"}, {88, "Keypad Enter"},
        {500, "Key 500"},    {0, ""}};
    for (const Case& c : cases) EXPECT_EQ(in.KeyName(c.code), c.name) << c.code;
    in.SetKeyNamer([](KeyCode code) { return code == C::A ? std::string("Q") : std::string(); });
    EXPECT_EQ(in.KeyName(C::A), "Q");  // the layout's own name, where the window knows it
    EXPECT_EQ(in.KeyName(C::D), "D");
}

TEST(InputBindings, OutOfRangeKeysAndButtonsAreIgnored) {
    Input in;
    in.SetPhysicalKey(C::Count, true);
    in.SetPhysicalKey(60000, true);
    in.SetPadButton(PadButton::Count, true);
    EXPECT_EQ(in.keyPressed(), C::None);
    EXPECT_EQ(in.buttonPressed(), PadButton::None);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_FALSE(in.GetKey(static_cast<Key>(k)));
}

}  // namespace
}  // namespace lf
