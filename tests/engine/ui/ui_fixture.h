#pragma once
// A headless runtime with the interface system, a canvas and helpers that press, move and
// release fingers the way the window backend does (events pushed before the frame runs).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/ui/ui_system.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace lf::test {

class QuietLog final : public Log {
  public:
    void Write(LogLevel level, std::string_view m) override {
        if (level >= LogLevel::Warning) lines.emplace_back(m);
    }
    void SetLevel(LogLevel) override {}
    std::vector<std::string> lines;
};

class UiTest : public ::testing::Test {
  protected:
    // Presses reach what is under them at once: these tests are about routing, and the rule
    // that a control must have been on screen a moment has tests of its own.
    UiTest() : runtime_(Services()), ui_(UiSystem::Install(runtime_)) { ui_.SetSettleTime(0); }

    RuntimeServices Services() {
        RuntimeServices s;
        s.log = &log_;
        s.headless = true;
        return s;
    }

    Runtime& rt() { return runtime_; }
    UiSystem& ui() { return ui_; }
    Input& input() { return runtime_.input(); }

    GameObject& MakeCanvas(int sortingOrder = 0, std::string_view name = "Canvas") {
        GameObject& go = runtime_.CreateObject(name);
        go.AddComponent<RectTransform>();
        go.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return go;
    }

    // An object with a RectTransform pinned at an anchor of its parent.
    GameObject& MakeRect(Transform& parent, std::string_view name, Vector2 anchor, Vector2 pos,
                         Vector2 size) {
        GameObject& go = runtime_.CreateObject(name, &parent);
        go.AddComponent<RectTransform>().Pin(anchor, pos, size);
        return go;
    }

    // A pressable widget: a rectangle with an image and the widget component.
    template <class W>
    W& MakeWidget(Transform& parent, std::string_view name, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
        GameObject& go = MakeRect(parent, name, anchor, pos, size);
        go.AddComponent<Image>();
        return go.AddComponent<W>();
    }

    static Vector2 Centre(const Component& c) {
        return c.GetComponent<RectTransform>()->pixelRect().center();
    }

    void Push(int id, PointerInput::Phase phase, Vector2 pixel) {
        input().PushPointer({id, phase, pixel});
    }
    void Down(int id, Vector2 p) { Push(id, PointerInput::Phase::Down, p); }
    void Move(int id, Vector2 p) { Push(id, PointerInput::Phase::Move, p); }
    void Up(int id, Vector2 p) { Push(id, PointerInput::Phase::Up, p); }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) runtime_.Tick(1.0 / 60.0);
    }
    // Down and up on the same spot, one frame each.
    void Tap(Vector2 p, int id = 0) {
        Down(id, p);
        Frame();
        Up(id, p);
        Frame();
    }

    QuietLog log_;
    Runtime runtime_;
    UiSystem& ui_;
};

}  // namespace lf::test
