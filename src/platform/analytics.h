#pragma once
// The analytics service: custom events by name, without parameters.

#include <string_view>

namespace lf {

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void CustomEvent(std::string_view name) = 0;
};

}  // namespace lf
