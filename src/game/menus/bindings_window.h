#pragma once
// The window that changes the bindings of one device, the keyboard or a controller: a row for
// each bindable button with its two places. A press on a place waits for the next key (or
// controller button) and binds it there; Escape, or a press elsewhere, stops waiting. While it
// waits, keys and buttons press nothing in the game.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/menus/key_bindings.h"
#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class Text;

class BindingsWindow : public Component {
  public:
    BindingDevice device = BindingDevice::Keyboard;
    // One row per BindableActions() entry, in its order: the captions of its two places, each
    // on its button's face (its parent's Image), which turns waitingColor while it waits.
    std::vector<std::array<Ref<Text>, 2>> places;
    Ref<Text> note;  // under the rows: what cannot be changed, or what a waiting place wants
    Color idleColor{0.5f, 0.5f, 0.5f, 1};
    Color waitingColor = Color::white();

    void OnEnable() override;
    void OnDisable() override;
    // Takes the key or button a place waits for.
    void Update() override;

    // A place was pressed: it waits for its key or button (a second press stops waiting).
    void Choose(int action, int place);
    void StopWaiting();
    void Defaults();
    bool waiting() const { return action_ >= 0; }

    // The caption of a place holding `code` (a key code, or a PadButton's number).
    std::string PlaceCaption(int code) const;

  private:
    void Show();

    int action_ = -1;  // the waiting place
    int place_ = 0;
};

}  // namespace lf
