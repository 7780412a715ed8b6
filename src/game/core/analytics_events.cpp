#include "game/core/analytics_events.h"

namespace lf {

std::string FormatEventName(std::string_view format, int value) {
    constexpr std::string_view kSlot = "{0}";
    const std::string number = std::to_string(value);
    std::string name;
    name.reserve(format.size() + number.size());
    std::size_t from = 0;
    for (std::size_t at = format.find(kSlot); at != std::string_view::npos;
         at = format.find(kSlot, from)) {
        name.append(format.substr(from, at - from));
        name += number;
        from = at + kSlot.size();
    }
    name.append(format.substr(from));
    return name;
}

}  // namespace lf
