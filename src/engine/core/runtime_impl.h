#pragma once
// The runtime's private state: object registry, lifecycle, scheduler, scenes, resources.
// Only the core's own sources include this.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/object_records.h"
#include "engine/core/runtime.h"
#include "platform/resources.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace lf {

class RuntimeResources final : public Resources {
  public:
    explicit RuntimeResources(Runtime& rt) : rt_(rt) {}
    std::optional<std::string> ReadText(std::string_view fileName,
                                        std::string* error) const override;
    std::optional<DataValue> ReadData(std::string_view fileName, std::string* error) const override;

  protected:
    void RegisterAny(std::string name, std::type_index type, std::shared_ptr<void> asset) override;
    void* LoadAny(std::string_view name, std::type_index type) const override;

  private:
    struct Entry {
        std::type_index type;
        std::shared_ptr<void> asset;
    };
    Runtime& rt_;
    std::map<std::string, std::vector<Entry>, std::less<>> assets_;
};

class RuntimeScenes final : public SceneManager {
  public:
    explicit RuntimeScenes(RuntimeCore& impl) : impl_(impl) {}
    int AddToBuild(std::string name, Builder build) override;
    int sceneCountInBuild() const override { return static_cast<int>(build_.size()); }
    int BuildIndexOf(std::string_view name) const override;
    bool LoadScene(std::string_view name) override;
    bool LoadScene(int buildIndex) override;
    bool LoadSceneAsync(std::string_view name) override;
    bool LoadSceneAsync(int buildIndex) override;
    const std::string& activeSceneName() const override { return activeName_; }
    int activeSceneIndex() const override { return activeIndex_; }
    bool loadPending() const override { return pendingIndex_ >= 0; }
    void DontDestroyOnLoad(GameObject& root) override;

    // Frames a background load takes before it replaces the scene.
    static constexpr int kAsyncFrames = 3;

  private:
    friend struct RuntimeCore;
    struct SceneEntry {
        std::string name;
        Builder build;
    };
    bool Request(int index, int frames);

    RuntimeCore& impl_;
    std::vector<SceneEntry> build_;
    std::string activeName_;
    int activeIndex_ = -1;
    int pendingIndex_ = -1;
    int pendingFrames_ = 0;
};

// A list borrowed from a stack of spare ones and given back with its capacity, for work that
// callbacks may re-enter (each level borrows its own).
template <class T>
class ScratchList {
  public:
    explicit ScratchList(std::vector<std::vector<T>>& spares) : spares_(spares) {
        if (!spares_.empty()) {
            list_ = std::move(spares_.back());
            spares_.pop_back();
        }
    }
    ~ScratchList() {
        list_.clear();
        spares_.push_back(std::move(list_));
    }
    ScratchList(const ScratchList&) = delete;
    ScratchList& operator=(const ScratchList&) = delete;
    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

  private:
    std::vector<std::vector<T>>& spares_;
    std::vector<T> list_;
};

struct RuntimeCore final : RoutineClock {
    explicit RuntimeCore(Runtime& r) : rt(r), resources(r), scenes(*this) { ReserveScratch(); }
    ~RuntimeCore();
    RuntimeCore(const RuntimeCore&) = delete;
    RuntimeCore& operator=(const RuntimeCore&) = delete;

    double gameSeconds() const override { return rt.time_.gameSeconds(); }
    double realSeconds() const override { return rt.time_.realSeconds(); }

    // ---- objects and lifecycle ----
    void ReserveScratch();
    void TopUpAfterLoad();
    GameObject& NewObject(std::string_view name, Transform* parent);
    void MakeHusks();
    GameObject& Revive(std::string_view name);
    void Attach(GameObject& go, Component& c);
    void SetActive(GameObject& go, bool active);
    void SetEnabled(Component& c, bool enabled);
    void Reparented(GameObject& go);
    void BeginBuild() { ++buildDepth; }
    void EndBuild();
    void RunCreation(std::vector<GameObject*>& batch);
    void AwakeAndEnable(GameObject& go);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RefreshActive(GameObject& go, bool parentActive);
    void QueueStart(Component& c);

    void MarkDestroy(GameObject& go);
    void MarkDestroy(Component& c);
    void DestroyNow(GameObject& go);
    void CollectSubtree(GameObject& go, std::vector<GameObject*>& out);
    void Retire(GameObject& go);
    void DetachDestroyed(GameObject& root);
    void PruneChildLists();
    void DestroyComponentNow(Component& c);
    void FlushDestroyed();
    void FreeGraveyard();
    void Bury(GameObject& go);
    void CompactLists();
    void CompactObjects();
    void DestroyScene(bool includeSurvivors);
    void MarkSurvivor(GameObject& go);

    // ---- frame ----
    void Tick(double realDelta);
    void StartPhase();
    void TellAppBackground();
    void BroadcastAppBackground(bool inBackground);
    void FixedSteps(float gameDelta);
    void ProfiledFixedStep(float step);
    void ResumeRoutines(bool endOfFrame);
    void FireInvokes();
    void ApplySceneLoad();
    void BuildScene(int index);

    // ---- routines and delayed calls ----
    RoutineId StartRoutine(Component& owner, Routine r);
    void StopRoutine(Component& owner, RoutineId id);
    void StopRoutines(Component& owner);
    void Resume(std::size_t index);
    void Invoke(Component& owner, std::string_view method, float seconds);
    void CancelInvoke(Component& owner, std::string_view method, bool all);
    bool IsInvoking(const Component& owner, std::string_view method) const;

    Runtime& rt;
    RuntimeResources resources;
    RuntimeScenes scenes;

    // Owned, in creation order. Objects destroyed at once stay listed, flagged, until the lists
    // are next compacted (objects() and objectCount() compact first).
    std::vector<GameObject*> objects;
    std::vector<GameObject*> graveyard;          // destroyed, recycled at the end of the frame
    std::vector<Component*> componentGraveyard;  // destroyed alone, freed at the end of the frame
    // Destroyed objects kept for reuse with their strings' and lists' capacity (poisoned
    // under AddressSanitizer while they wait).
    std::vector<GameObject*> husks;
    std::size_t objectsMade = 0;
    std::uint64_t burials = 0;  // times the graveyard was freed
    std::uint64_t nextSerial = 1;
    int buildDepth = 0;
    std::vector<GameObject*> buildBatch;
    std::vector<std::vector<GameObject*>> spareBatches;
    std::string cloneName;     // "<template>(Clone)", built without a temporary
    bool headroomDue = false;  // a scene has loaded: the recycler tops up at the frame's end

    // Lists that the frame walks hold destroyed components until they are compacted, which
    // happens once after every flush and always before the memory is reused.
    std::vector<Component*> startQueue;
    std::vector<Component*> startBatch;
    std::vector<Component*> fixedList;
    std::vector<Component*> updateList;
    std::vector<Component*> lateList;

    std::vector<GameObject*> destroyQueue, destroyBatch;
    std::vector<Component*> componentDestroyQueue, componentBatch;
    std::vector<Transform*> markStack;
    std::vector<GameObject*> sceneRoots;
    // While a flush destroys its batch, destroyed children leave their parents' child lists in
    // one pass per parent at the end, instead of one search per child.
    bool deferPrune = false;
    std::vector<GameObject*> pruneParents;
    bool listsDirty = false;
    bool objectsDirty = false;

    struct RoutineEntry {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint64_t id = 0;
        std::uint64_t readyFrame = 0;
        bool alive = true;
    };
    std::vector<RoutineEntry> routines;
    std::uint64_t nextRoutineId = 1;
    std::size_t runningRoutine = SIZE_MAX;
    bool inEndOfFrame = false;

    struct InvokeEntry {
        Component* owner = nullptr;
        std::size_t method = 0;
        double until = 0;
        std::uint64_t readyFrame = 0;
        bool alive = true;
    };
    std::vector<InvokeEntry> invokes;

    double fixedAccumulator = 0;
    static constexpr int kMaxFixedStepsPerFrame = 50;
};

// The runtime that made an object, from the engine's record beside its handle slot.
inline RuntimeCore& ImplOf(const GameObject& go) {
    return *RecordOf(go).core;
}

}  // namespace lf
