#pragma once
// Marks a traffic car's wheel object; it has no fields and no behaviour.

#include "platform/object.h"

namespace lf {

class TrafficWheel : public Component {};

}  // namespace lf
