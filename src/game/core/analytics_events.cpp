/*
 * Builds an event name in one left-to-right pass, copying the text between slots and appending the
 * value at each, so inserted digits are never searched again.
 */
#include "game/core/analytics_events.h"

namespace lf {

EventName FormatEventName(std::string_view format, int value) {
    constexpr std::string_view kSlot = "{0}";
    EventName name;
    std::size_t from = 0;
    for (std::size_t at = format.find(kSlot); at != std::string_view::npos;
         at = format.find(kSlot, from)) {
        name.Append(format.substr(from, at - from)).Append(value);
        from = at + kSlot.size();
    }
    name.Append(format.substr(from));
    return name;
}

}  // namespace lf
