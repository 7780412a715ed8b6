#pragma once
// Named pools of hidden objects: vehicles, wrecks and crash effects are taken and given back
// instead of being created and destroyed. Each pool is a first-in first-out queue that is filled
// when the level starts and grows by one copy whenever a request finds it empty.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace lf {

// Pooled objects re-arm themselves here each time they are taken, after being shown and placed.
class IInitialization {
  public:
    virtual void InitFromPool() = 0;

  protected:
    ~IInitialization() = default;
};

// One pool of the scene.
struct Pool {
    const Prefab* prefab = nullptr;
    std::string tag;  // the pool key (not the objects' tag)
    int exampleSize = 0;
};

// Added by the pooler to every object it hands out: whether the object waits in a queue, and
// how often it has been handed out, so that a second give-back is ignored and holders can tell
// a reused object from the one they took.
class PooledObject : public Component {
  public:
    bool queued() const { return queued_; }
    std::uint32_t handOuts() const { return handOuts_; }

  private:
    friend class ObjectPooler;
    bool queued_ = false;
    std::uint32_t handOuts_ = 0;
};

// A first-in first-out ring of queued objects; it only allocates when it grows past its size.
class PoolQueue {
  public:
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    void Push(GameObject& object);
    // The object at the head, or null; handles whose object has been destroyed are skipped.
    GameObject* Pop();

  private:
    std::vector<Ref<GameObject>> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

class ObjectPooler : public Component {
  public:
    struct PoolEntry {
        PoolQueue queue;
        int made = 0;            // copies made, queued or in use
        std::string maxStatKey;  // "pool_max.<tag>", built once
    };

    Ref<Transform> poolTransform;
    std::vector<Pool> pools;
    std::map<std::string, PoolEntry, std::less<>> poolDictionaty;

    static ObjectPooler* Instance(Engine& engine);

    void Awake() override;

    // Shows, places and re-arms an object of the pool; null when no pool has that tag.
    GameObject* SpawnFromPool(std::string_view tag, Vector3 position, Quaternion rotation);
    // Hides the object and queues it again. A give-back of an object that is already queued is
    // ignored (it would otherwise be handed out twice); an unknown tag leaves it hidden.
    void ReturnInPool(std::string_view tag, GameObject& object);

  private:
    GameObject& MakeCopy(const Pool& pool, PoolEntry& entry);
    const Pool* FindPool(std::string_view tag) const;
};

}  // namespace lf
