// Key names for the player. The window names keys in the keyboard's own layout; without one (a
// headless run, a browser page) the names of a US keyboard, as USB HID numbers its keys.
#include <string>

#include "platform/input.h"

namespace lf {

namespace {

struct NamedKey {
    KeyCode code;
    const char* name;
};

// Holds the keys that the ranges in UsName leave out. It is searched from the front by code, so
// the order of the rows does not matter.
constexpr NamedKey kNames[] = {
    {40, "Return"},      {41, "Escape"},
    {42, "Backspace"},   {43, "Tab"},
    {44, "Space"},       {45, "-"},
    {46, "="},           {47, "["},
    {48, "]"},           {49, "\\"},
    {51, ";"},           {52, "'"},
    {53, "`"},           {54, ","},
    {55, "."},           {56, "/"},
    {57, "CapsLock"},    {70, "PrintScreen"},
    {71, "ScrollLock"},  {72, "Pause"},
    {73, "Insert"},      {74, "Home"},
    {75, "PageUp"},      {76, "Delete"},
    {77, "End"},         {78, "PageDown"},
    {79, "Right"},       {80, "Left"},
    {81, "Down"},        {82, "Up"},
    {83, "Numlock"},     {84, "Keypad /"},
    {85, "Keypad *"},    {86, "Keypad -"},
    {87, "Keypad +"},    {88, "Keypad Enter"},
    {99, "Keypad ."},    {101, "Application"},
    {224, "Left Ctrl"},  {225, "Left Shift"},
    {226, "Left Alt"},   {227, "Left GUI"},
    {228, "Right Ctrl"}, {229, "Right Shift"},
    {230, "Right Alt"},  {231, "Right GUI"},
    {270, "AC Back"},
};

// Runs of neighbouring codes are worked out, the rest looked up. Code 4 gives "A" and 29 "Z"; 58
// gives "F1" (58 - 57) and 69 "F12". A code in neither, such as 50, becomes "Key 50", so the
// result is never empty.
std::string UsName(KeyCode code) {
    if (code >= 4 && code <= 29) return std::string(1, static_cast<char>('A' + (code - 4)));
    if (code >= 30 && code <= 38) return std::string(1, static_cast<char>('1' + (code - 30)));
    // Zero follows 9 in these codes, so adding to '1' would not reach it; the keypad's 98 is the
    // same case.
    if (code == 39) return "0";
    if (code >= 58 && code <= 69) return "F" + std::to_string(code - 57);
    if (code >= 89 && code <= 97) return "Keypad " + std::to_string(code - 88);
    if (code == 98) return "Keypad 0";
    for (const NamedKey& k : kNames)
        if (k.code == code) return k.name;
    return "Key " + std::to_string(code);
}

}  // namespace

// Empty means there is no such key. A namer that returns an empty name falls through to the US
// name.
std::string Input::KeyName(KeyCode code) const {
    if (code == KeyCodes::None || code >= KeyCodes::Count) return {};
    if (keyNamer_) {
        std::string name = keyNamer_(code);
        if (!name.empty()) return name;
    }
    return UsName(code);
}

}  // namespace lf
