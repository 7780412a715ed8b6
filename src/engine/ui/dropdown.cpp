// Dropdown value and options; the open list itself is laid out, drawn and pressed in UiSystem.

#include "engine/core/object_records.h"
#include "platform/engine.h"
#include "platform/texts.h"
#include "platform/ui.h"

namespace lf {

Dropdown::Dropdown() {
    // The record holds the address of the flag, not a copy, so it sees each later change by Show
    // and Hide.
    RecordOf(*this).lent = &expanded_;
}

// Clamps rather than rejects: with three options, 7 becomes 2 and -1 becomes 0; with none, the
// value is 0. Listeners run last, when the value and caption already agree, and only if the value
// really changed.
void Dropdown::Set(int v, bool notify) {
    int count = static_cast<int>(options.size());
    int next = count == 0 ? 0 : Mathf::Clamp(v, 0, count - 1);
    bool changed = next != value_;
    value_ = next;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(std::span<const std::string> more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

// The value returns to 0 without telling onValueChanged. Options added next therefore show their
// first entry in the caption, also silently.
void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    Hide();
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    // With no options the value is still 0, which is out of range here and blanks the caption.
    if (value_ < 0 || value_ >= static_cast<int>(options.size()))
        caption->setText({});
    else if (optionsArePhrases)
        caption->SetPhraseIn(phraseContext, options[static_cast<std::size_t>(value_)]);
    else
        caption->setText(options[static_cast<std::size_t>(value_)]);
}

std::string_view Dropdown::shownOption(int index) const {
    if (index < 0 || index >= static_cast<int>(options.size())) return {};
    const std::string& option = options[static_cast<std::size_t>(index)];
    return optionsArePhrases ? engine().texts().Get(phraseContext, option)
                             : std::string_view(option);
}

void Dropdown::Show() {
    if (expanded_ || !isActiveAndEnabled() || !interactable() || options.empty()) return;
    expanded_ = true;
    engine().ui().OpenPopup(*this);
}

void Dropdown::Hide() {
    // This guard lets ClearOptions and OnDisable call Hide without knowing whether the list is
    // open.
    if (!expanded_) return;
    expanded_ = false;
    engine().ui().ClosePopup(*this);
}

void Dropdown::OnEnable() {
    Selectable::OnEnable();
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    Hide();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (!interactable()) return;
    if (expanded_)
        Hide();
    else
        Show();
}

}  // namespace lf
