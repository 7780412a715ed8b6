#pragma once
// The window the game is drawn in, as the game sees it (Engine::screen()): whether it fills the
// whole screen. A desktop's window implements it; a headless run or a page in a browser has a
// screen that stays as it is.

#include <functional>

namespace lf {

class Screen {
  public:
    virtual ~Screen() = default;

    // Whether the game can switch between a window and the whole screen here.
    virtual bool canFullScreen() const { return false; }
    virtual bool fullScreen() const { return false; }
    // Nothing happens where canFullScreen() is false. F11 and Alt+Enter switch it too: the
    // window keeps those keys for itself.
    virtual void SetFullScreen(bool /*on*/) {}

    // Called after every change, whatever made it (a key, a setting, the window manager's own
    // button), with the new state: the game stores the player's choice here.
    std::function<void(bool)> fullScreenChanged;
};

}  // namespace lf
