/*
 * Binds Remove by name on construction, so that Start can schedule it to destroy the object.
 */
#include "content/timed_removal.h"

#include "platform/engine.h"

namespace lf::content {

TimedRemoval::TimedRemoval() {
    BindMethod("Remove", &TimedRemoval::Remove);
}

void TimedRemoval::Start() {
    Invoke("Remove", seconds);
}

void TimedRemoval::Remove() {
    Destroy(gameObject());
}

}  // namespace lf::content
