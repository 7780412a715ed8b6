/*
 * Recycles game objects through one queue per tag. Awake makes the starting copies, hidden and
 * queued; SpawnFromPool takes the oldest, or makes another when none is left, and ReturnInPool
 * hides an object and puts it at the back. Both keep queued_ in step with the queue, and each
 * hand-out raises handOuts_, so a holder that saved the count can tell when its object has been
 * reused.
 */
#include "game/world/object_pooler.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/stats.h"

namespace lf {

void PoolQueue::Push(GameObject& object) {
    if (count_ == ring_.size()) {
        // Unroll the ring into a larger one; pools settle at their peak size, so this stops.
        std::vector<Ref<GameObject>> grown;
        grown.reserve(ring_.empty() ? 8 : ring_.size() * 2);
        // Copies from the oldest on: a full ring of 8 with head_ at 3 is read as 3 to 7, then 0 to
        // 2, so head_ can restart at 0.
        for (std::size_t i = 0; i < count_; ++i) grown.push_back(ring_[(head_ + i) % ring_.size()]);
        // Slots past count_ become empty handles, so the modulo arithmetic can use the whole
        // allocated capacity.
        grown.resize(grown.capacity());
        ring_ = std::move(grown);
        head_ = 0;
    }
    ring_[(head_ + count_) % ring_.size()] = Ref<GameObject>(object);
    ++count_;
}

GameObject* PoolQueue::Pop() {
    while (count_ > 0) {
        Ref<GameObject> front = std::move(ring_[head_]);
        ring_[head_].reset();
        head_ = (head_ + 1) % ring_.size();
        --count_;
        if (GameObject* object = front.get()) return object;
    }
    return nullptr;
}

ObjectPooler* ObjectPooler::Instance(Engine& engine) {
    return engine.SceneInstance<ObjectPooler>();
}

void ObjectPooler::Awake() {
    poolDictionaty.clear();
    for (const Pool& pool : pools) {
        if (poolDictionaty.contains(pool.tag)) {
            engine().log().Error("ObjectPooler: two pools share the tag \"" + pool.tag +
                                 "\"; pools from there on are not filled");
            return;
        }
        PoolEntry& entry = poolDictionaty[pool.tag];
        entry.maxStatKey = "pool_max." + pool.tag;
        for (int i = 0; i < pool.exampleSize; ++i) {
            GameObject& copy = MakeCopy(pool, entry);
            copy.SetActive(false);
            // Set directly because the copy skips ReturnInPool; without it, giving back a waiting
            // copy would queue it twice.
            copy.GetComponent<PooledObject>()->queued_ = true;
            entry.queue.Push(copy);
        }
        engine().stats().Max(entry.maxStatKey, entry.made);
    }
}

GameObject& ObjectPooler::MakeCopy(const Pool& pool, PoolEntry& entry) {
    GameObject& copy = engine().Instantiate(*pool.prefab, poolTransform.get());
    copy.AddComponent<PooledObject>();
    ++entry.made;
    return copy;
}

const Pool* ObjectPooler::FindPool(std::string_view tag) const {
    const Pool* found = nullptr;
    for (const Pool& pool : pools)
        if (pool.tag == tag) found = &pool;
    return found;
}

GameObject* ObjectPooler::SpawnFromPool(std::string_view tag, Vector3 position,
                                        Quaternion rotation) {
    auto it = poolDictionaty.find(tag);
    if (it == poolDictionaty.end()) return nullptr;
    PoolEntry& entry = it->second;
    GameObject* object = entry.queue.Pop();
    if (!object) {
        const Pool* pool = FindPool(tag);
        if (!pool || !pool->prefab) return nullptr;
        object = &MakeCopy(*pool, entry);
        engine().stats().Max(entry.maxStatKey, entry.made);
    }
    PooledObject* member = object->GetComponent<PooledObject>();
    if (!member) member = &object->AddComponent<PooledObject>();
    // The flag and the count change before activation, so code that runs on activation already
    // sees the object as taken.
    member->queued_ = false;
    ++member->handOuts_;
    object->SetActive(true);
    object->transform().SetPositionAndRotation(position, rotation);
    if (auto* init = object->GetComponent<IInitialization>()) init->InitFromPool();
    return object;
}

void ObjectPooler::ReturnInPool(std::string_view tag, GameObject& object) {
    PooledObject* member = object.GetComponent<PooledObject>();
    if (member && member->queued_) return;
    // Precedes the tag lookup; with an unknown tag queued_ stays false, so a later call with the
    // right tag can still queue the object.
    object.SetActive(false);
    auto it = poolDictionaty.find(tag);
    if (it == poolDictionaty.end()) return;
    if (!member) member = &object.AddComponent<PooledObject>();
    member->queued_ = true;
    it->second.queue.Push(object);
}

}  // namespace lf
