#pragma once
// The settings screen as a window over any screen: a row of tabs over pages of settings, and a
// button that closes it. The garage opens it from its settings button; the level's pause panel
// from its own. Each page is a column of rows, a label at the left and its control at the
// right; a page without rows has no tab.

#include <span>
#include <string>
#include <string_view>

namespace lf {
class Button;
class Dropdown;
class Engine;
class GameObject;
class Slider;
class Toggle;
class Transform;
}  // namespace lf

namespace lf::content {

// Builds the rows of one page of the settings window, top to bottom.
class SettingsPage {
  public:
    SettingsPage(Engine& engine, Transform& page) : e_(engine), page_(page) {}

    // An on/off switch.
    Toggle& Switch(std::string_view name, std::string_view label);
    // One of a few choices, shown as a dropdown.
    Dropdown& Choice(std::string_view name, std::string_view label,
                     std::span<const std::string> options);
    // A slider across the page under its label (two rows).
    Slider& WideSlider(std::string_view name, std::string_view label);
    // A button that opens or does something (a sub-window, a reset).
    Button& Action(std::string_view name, std::string_view label, std::string_view caption);

    Transform& root() { return page_; }
    int rows() const { return rows_; }
    // The rows a page holds.
    static constexpr int kMaxRows = 6;

  private:
    // The label of the next row; returns its row index.
    int NextRow(std::string_view name, std::string_view label);

    Engine& e_;
    Transform& page_;
    int rows_ = 0;
};

// Builds the window (hidden) under `canvas` and returns it; show it with SetActive(true).
GameObject& BuildSettingsScreen(Engine& engine, Transform& canvas);

}  // namespace lf::content
