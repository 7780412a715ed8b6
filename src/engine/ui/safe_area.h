#pragma once
// The --safe-area option: "TOP,BOTTOM" or "TOP,BOTTOM,LEFT,RIGHT" in pixels, to try a notch
// and a home bar on a desktop window.

#include <optional>
#include <string>
#include <string_view>

#include "platform/ui.h"

namespace lf {

// The insets, or nothing with the reason in `error` (a message for the player that names the
// bad part).
std::optional<SafeAreaInsets> ParseSafeAreaInsets(std::string_view text, std::string& error);

}  // namespace lf
