#include "game/world/return_in_pool.h"

#include "game/world/object_pooler.h"
#include "platform/engine.h"

namespace lf {

ReturnInPool::ReturnInPool() {
    BindMethod("Return", &ReturnInPool::Return);
}

void ReturnInPool::OnEnable() {
    Invoke("Return", timer);
}

// A give-back by someone else hides the object first; the pending return would otherwise hit
// the object's next use early.
void ReturnInPool::OnDisable() {
    CancelInvoke("Return");
}

void ReturnInPool::Return() {
    if (ObjectPooler* pooler = ObjectPooler::Instance(engine()))
        pooler->ReturnInPool(tagName, gameObject());
}

}  // namespace lf
