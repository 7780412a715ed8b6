// The runtime: lifecycle, frame loop, destruction and scene changes.

#include "engine/core/runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/core/catalogue.h"
#include "engine/core/recycler.h"
#include "engine/core/runtime_access.h"
#include "engine/core/runtime_impl.h"
#include "engine/services/game_files.h"
#include "platform/app.h"
#include "platform/log.h"

namespace lf {

namespace {
// Prints straight to stderr because the log itself may be the service that is missing. It never
// returns, so the accessors below can hand back a reference without a null case.
[[noreturn]] void MissingService(const char* what) {
    std::fprintf(stderr, "lanefire: this runtime has no %s service\n", what);
    std::abort();
}
}  // namespace

// ================================================================ Runtime

Runtime::Runtime(const RuntimeServices& services)
    : services_(services),
      english_(std::make_unique<Catalogue>()),
      texts_(english_.get()),
      impl_(std::make_unique<RuntimeCore>(*this)) {}

// Null goes back to the built-in catalogue, so texts_ always points at something. The pointer is
// only borrowed: the caller keeps `t` alive for as long as it is set.
void Runtime::SetTexts(Texts* t) {
    texts_ = t ? t : english_.get();
}

// Shutdown runs in the destructor's body, while the members are still whole, because OnDisable and
// OnDestroy callbacks may still call into the runtime.
Runtime::~Runtime() {
    Shutdown();
}

// Numbers are dense and start at 0, which suits them as vector indices. The counter is shared by
// all runtimes of the process.
std::size_t detail::NextTypeNumber() {
    static std::size_t next = 0;
    return next++;
}

// The table grows on demand: asking for type 5 with three slots makes it six long. Such growth
// moves the slots, so a reference from an earlier call must not be held across a call with a new
// type.
Ref<Component>& Runtime::InstanceCache(std::size_t type) {
    if (type >= instances_.size()) instances_.resize(type + 1);
    return instances_[type];
}

// The first subsystem of a type is the one lookups find; a later one of the same type still runs.
// The order of adding is also the order in which each frame hook visits them.
void Runtime::AddSubsystemImpl(std::unique_ptr<Subsystem> s, std::size_t type) {
    if (type >= byType_.size()) byType_.resize(type + 1, nullptr);
    if (!byType_[type]) byType_[type] = s.get();
    subsystems_.push_back(std::move(s));
}

// Times are matched by position in subsystems_ and exist only once ProfiledFixedStep has run.
// Without profiling, or for an unknown subsystem, the answer is 0.
double Runtime::FixedStepSecondsOf(const Subsystem* s) const {
    for (std::size_t i = 0; i < subsystems_.size() && i < fixedStepSeconds_.size(); ++i)
        if (subsystems_[i].get() == s) return fixedStepSeconds_[i];
    return 0.0;
}

Runtime& RuntimeOf(const GameObject& object) {
    return ImplOf(object).rt;
}

SceneManager& Runtime::scenes() {
    return impl_->scenes;
}
Resources& Runtime::resources() {
    return impl_->resources;
}
Prefs& Runtime::prefs() {
    if (!services_.prefs) MissingService("preference store");
    return *services_.prefs;
}
// Unlike most of the accessors here this one has a fallback: without a file service, an in-memory
// one is made at the first call and kept for later calls.
GameFiles& Runtime::files() {
    if (services_.files) return *services_.files;
    if (!memoryFiles_) memoryFiles_ = std::make_unique<MemoryFiles>();
    return *memoryFiles_;
}
Analytics& Runtime::analytics() {
    if (!services_.analytics) MissingService("analytics");
    return *services_.analytics;
}
App& Runtime::app() {
    if (!services_.app) MissingService("app");
    return *services_.app;
}
Log& Runtime::log() {
    if (!services_.log) MissingService("log");
    return *services_.log;
}
Random& Runtime::random() {
    if (!services_.random) MissingService("random");
    return *services_.random;
}
Physics& Runtime::physics() {
    if (!physics_) MissingService("physics");
    return *physics_;
}
Audio& Runtime::audio() {
    if (!audio_) MissingService("audio");
    return *audio_;
}
Graphics& Runtime::graphics() {
    if (!graphics_) MissingService("graphics");
    return *graphics_;
}
Ui& Runtime::ui() {
    if (!ui_) MissingService("interface");
    return *ui_;
}

VendorAds& Runtime::vendorAds() {
    if (!vendorAds_) MissingService("vendor ad");
    return *vendorAds_;
}
SecondNetwork& Runtime::secondNetwork() {
    if (!secondNetwork_) MissingService("second ad network");
    return *secondNetwork_;
}

// Destroyed objects are dropped first, so the caller sees none of them. The reference is to the
// live list: making an object while walking it may move its storage.
const std::vector<GameObject*>& Runtime::objects() const {
    impl_->CompactObjects();
    return impl_->objects;
}
// Counts the passes of FreeGraveyard that had something to free, not the objects freed.
std::uint64_t Runtime::burials() const {
    return impl_->burials;
}
std::size_t Runtime::objectCount() const {
    impl_->CompactObjects();
    return impl_->objects.size();
}

// During a replay the real app's visits to the background are ignored. Otherwise the runtime hears
// of the change first, then the witness, if there is one.
void InputDelivery::Background(bool inBackground) {
    if (replaying_) return;
    runtime_.SetAppBackground(inBackground);
    if (witness_) witness_->Background(inBackground);
}

// Only the step from foreground to background counts as a visit; repeated calls with the same
// value change nothing.
void Runtime::SetAppBackground(bool inBackground) {
    if (inBackground && !inBackground_) {
        // Stays set even if the player is back before the next frame, so TellAppBackground can
        // still report a visit that began and ended between two frames.
        leftSinceHeard_ = true;
        ++backgroundVisits_;
    }
    inBackground_ = inBackground;
}

bool Runtime::quitRequested() const {
    return services_.app && services_.app->quitRequested();
}

// The log is reached through services_ rather than log(), so an unknown name returns false instead
// of aborting when there is no log.
bool Runtime::StartScene(std::string_view name) {
    int index = impl_->scenes.BuildIndexOf(name);
    if (index < 0) {
        if (services_.log)
            services_.log->Error("no scene named \"" + std::string(name) + "\" in the build");
        return false;
    }
    return StartScene(index);
}

// Switches scenes on the spot, where LoadScene waits for the end of the frame. The old scene's
// components are deleted before it returns, so it must not be called from one of their callbacks.
bool Runtime::StartScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= impl_->scenes.sceneCountInBuild()) return false;
    impl_->DestroyScene(false);
    impl_->BuildScene(buildIndex);
    impl_->FreeGraveyard();
    // Comes after FreeGraveyard so that the old scene's blocks are already back on the free lists
    // when headroom is measured; otherwise more would be taken from the heap than needed.
    impl_->TopUpAfterLoad();
    return true;
}

void Runtime::Tick(double realDelta) {
    impl_->Tick(realDelta);
}

void Runtime::SetFramesStopped(bool stopped) {
    if (stopped == framesStopped_) return;
    framesStopped_ = stopped;
    for (auto& s : subsystems_) s->FramesStopped(stopped);
}

// The quit request is checked before each frame, so fewer than `frames` may run, or none.
void Runtime::RunFrames(std::uint64_t frames, double delta) {
    for (std::uint64_t i = 0; i < frames && !quitRequested(); ++i) Tick(delta);
}

// Survivors go too here. impl_ is kept, so a second call, such as the destructor's after an
// explicit one, finds empty lists and little to do.
void Runtime::Shutdown() {
    if (!impl_) return;
    impl_->DestroyScene(true);
    impl_->FreeGraveyard();
    // A coroutine handle does not own its frame, so frames still listed are destroyed by hand
    // before the entries are cleared.
    for (auto& e : impl_->routines)
        if (e.handle) e.handle.destroy();
    impl_->routines.clear();
    impl_->invokes.clear();
}

GameObject& Runtime::CreateObject(std::string_view name, Transform* parent) {
    return impl_->NewObject(name, parent);
}

// The build bracket holds back Awake until the prefab's whole hierarchy exists; EndBuild then
// wakes it, unless an outer build is still open.
GameObject& Runtime::Instantiate(const Prefab& prefab, Transform* parent) {
    impl_->BeginBuild();
    // The name is put together in a shared buffer to spare an allocation: "Car" becomes
    // "Car(Clone)". A nested Instantiate may overwrite the buffer, since NewObject has copied the
    // name by then.
    impl_->cloneName.assign(prefab.name).append("(Clone)");
    GameObject& root = impl_->NewObject(impl_->cloneName, parent);
    if (prefab.build) prefab.build(root);
    impl_->EndBuild();
    return root;
}

GameObject& Runtime::Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    impl_->BeginBuild();
    impl_->cloneName.assign(prefab.name).append("(Clone)");
    GameObject& root = impl_->NewObject(impl_->cloneName, parent);
    if (prefab.build) prefab.build(root);
    // Set after the prefab's own build, so it replaces any pose given there, and before EndBuild,
    // so Awake and OnEnable already see the final position.
    root.transform().SetPositionAndRotation(position, rotation);
    impl_->EndBuild();
    return root;
}

// Only marks and queues. The callbacks run when FlushDestroyed comes round at the end of the
// frame, and the memory is reused after that.
void Runtime::Destroy(GameObject& object) {
    impl_->MarkDestroy(object);
}
void Runtime::Destroy(Component& component) {
    impl_->MarkDestroy(component);
}
void Runtime::DestroyImmediate(GameObject& object) {
    // At once means at once, even inside a flush that defers the child lists' pruning.
    bool deferred = impl_->deferPrune;
    impl_->deferPrune = false;
    impl_->DestroyNow(object);
    impl_->deferPrune = deferred;
}

// A linear search in creation order, where the first match wins. Destroyed objects still in the
// list are passed over because Retire has made them inactive.
GameObject* Runtime::Find(std::string_view name) {
    for (GameObject* o : impl_->objects)
        if (o->activeInHierarchy() && !o->destroyPending() && o->name() == name) return o;
    return nullptr;
}

GameObject* Runtime::FindWithTag(std::string_view tag) {
    for (GameObject* o : impl_->objects)
        if (o->activeInHierarchy() && !o->destroyPending() && o->tag() == tag) return o;
    return nullptr;
}

// A disabled component on an active object can be found too; only components waiting to be
// destroyed are left out.
Component* Runtime::FindComponent(bool (*match)(const Component*)) {
    for (GameObject* o : impl_->objects) {
        if (!o->activeInHierarchy() || o->destroyPending()) continue;
        for (Component* c : o->components())
            if (!RuntimeAccess::componentDestroyPending(*c) && match(c)) return c;
    }
    return nullptr;
}

// ================================================================ objects and lifecycle

// The destroy queues, the walk over a dying hierarchy, the routine and delayed-call lists and a
// clone's name get room up front for more than a busy frame needs (a wreck, a burst of kills), so
// the first such frame in an hour of play does not take new memory.
void RuntimeCore::ReserveScratch() {
    constexpr std::size_t kRoom = 256;
    routines.reserve(kRoom);
    invokes.reserve(kRoom);
    for (auto* list : {&destroyQueue, &destroyBatch}) list->reserve(kRoom);
    for (auto* list : {&componentDestroyQueue, &componentBatch}) list->reserve(kRoom);
    markStack.reserve(kRoom);
    pruneParents.reserve(kRoom);
    cloneName.reserve(63);
}

// Frees only husks, so the objects must have been destroyed and buried first, as Shutdown does. A
// husk is unpoisoned because its destructor reads the memory.
RuntimeCore::~RuntimeCore() {
    for (GameObject* husk : husks) {
        recycler::Unpoison(husk, sizeof(GameObject));
        delete husk;
    }
}

GameObject& RuntimeCore::NewObject(std::string_view name, Transform* parent) {
    if (husks.empty()) MakeHusks();
    GameObject* go = &Revive(name);
    RecordOf(*go).core = this;
    // Serials are not reused: an object revived in an old husk's memory still gets a new number.
    RecordOf(*go).serial = nextSerial++;
    objects.push_back(go);
    if (parent) {
        Links(*parent).children.push_back(&go->transform());
        Links(go->transform()).parent = parent;
        // A child made under an inactive parent starts inactive, so its components are not woken
        // until the parent comes on.
        State(*go).activeInHierarchy = State(parent->gameObject()).activeInHierarchy;
        RecordOf(*go).creationPending = RecordOf(parent->gameObject()).creationPending;
    }
    if (buildDepth > 0) {
        // Tells Attach to hold back Awake for components added during the build; RunCreation
        // clears it.
        RecordOf(*go).creationPending = true;
        buildBatch.push_back(go);
    }
    return *go;
}

namespace {
constexpr std::size_t kRoomyName = 31;  // most names fit; longer ones make their own room
}

// Objects are made as husks first, in batches of an eighth of the objects alive (as the
// recycler's classes grow), so that a count that creeps up over a long run reaches the heap
// now and then rather than at every new high.
void RuntimeCore::MakeHusks() {
    constexpr std::size_t kLeastBatch = 16;
    // With 400 objects listed a batch is 50; with 40 it would be 5, so the floor of 16 applies.
    const std::size_t batch = std::max(kLeastBatch, objects.size() / 8);
    objectsMade += batch;
    husks.reserve(objectsMade);  // every object made can come back as a husk without growing it
    for (std::size_t i = 0; i < batch; ++i) {
        auto* husk = new GameObject(detail::ObjectKey{}, &rt);
        State(*husk).name.reserve(kRoomyName);
        // A husk is retired as soon as it is made, so that no handle can take it for a living
        // object.
        detail::Handles::Retire(*husk);
        // Poisoning comes last, since reserving the name and retiring the object both still touch
        // its memory.
        recycler::Poison(husk, sizeof(GameObject));
        husks.push_back(husk);
    }
}

// A husk becomes a new object: constructed afresh, but keeping its name's, tag's and lists'
// storage, so that names up to the longest it has held need no allocation.
GameObject& RuntimeCore::Revive(std::string_view name) {
    GameObject* husk = husks.back();
    husks.pop_back();
    recycler::Unpoison(husk, sizeof(GameObject));
    // The strings and lists are moved out before the destructor runs, which would otherwise free
    // the very storage that is to be kept.
    std::string keptName = std::move(State(*husk).name);
    std::string keptTag = std::move(State(*husk).tag);
    auto keptComponents = std::move(State(*husk).components);
    auto keptChildren = std::move(Links(husk->transform()).children);
    husk->~GameObject();
    auto* go = ::new (static_cast<void*>(husk)) GameObject(detail::ObjectKey{}, &rt);
    keptName.assign(name);
    // The old tag's storage takes on the fresh object's default tag, so nothing of the previous
    // life's tag shows through.
    keptTag.assign(State(*go).tag);
    State(*go).name = std::move(keptName);
    State(*go).tag = std::move(keptTag);
    // Both kept lists must be empty here: Bury cleared the components and DestroyNow the children.
    // Otherwise the new object would start with dead entries.
    State(*go).components = std::move(keptComponents);
    Links(go->transform()).children = std::move(keptChildren);
    return *go;
}

// The component joins the lists of the callbacks it wants even while it is inactive; the frame
// loops ask RuntimeAccess::runs at each turn. The lists are only appended to, so they stay in
// order of attachment.
void RuntimeCore::Attach(GameObject& go, Component& c) {
    if (RuntimeAccess::wants(c, kCbFixedUpdate)) fixedList.push_back(&c);
    if (RuntimeAccess::wants(c, kCbUpdate)) updateList.push_back(&c);
    if (RuntimeAccess::wants(c, kCbLateUpdate)) lateList.push_back(&c);
    // Components of objects still being built are woken by RunCreation, those of inactive objects
    // by RefreshActive when the object comes on.
    if (RecordOf(go).creationPending || !State(go).activeInHierarchy) return;
    // A component added to a live object is created at once.
    RecordOf(c).awoken = true;
    c.Awake();
    if (State(c).enabled && State(go).activeInHierarchy && !State(c).destroyPending)
        EnableComponent(c);
}

// Only the outermost build wakes anything. A prefab that instantiates another goes to depth 2; the
// inner EndBuild returns at 1, and the outer one wakes both in a single batch.
void RuntimeCore::EndBuild() {
    if (--buildDepth > 0) return;
    // The batch is moved out before any callback runs, because an Awake may instantiate a prefab,
    // which opens a new build and fills buildBatch again.
    ScratchList<GameObject*> batch(spareBatches);
    batch->swap(buildBatch);
    RunCreation(*batch);
}

void RuntimeCore::RunCreation(std::vector<GameObject*>& batch) {
    // All flags are cleared before the first Awake, so a callback that activates or adds to a
    // later object of the batch finds it live. The awoken flags keep that object from being woken
    // twice.
    for (GameObject* go : batch) RecordOf(*go).creationPending = false;
    // Object by object in creation order, once the whole hierarchy exists.
    for (GameObject* go : batch)
        if (State(*go).activeInHierarchy && !State(*go).destroyPending) AwakeAndEnable(*go);
}

void RuntimeCore::AwakeAndEnable(GameObject& go) {
    // Components added during these callbacks are created by Attach itself.
    std::size_t count = State(go).components.size();
    for (std::size_t i = 0; i < count && State(go).activeInHierarchy; ++i) {
        // Looked up by index at each turn, as a callback may add a component and so move the
        // list's storage.
        Component* c = State(go).components[i];
        if (RecordOf(*c).awoken || State(*c).destroyPending) continue;
        // Set before the call, so that an Awake which switches its own object off and on does not
        // run again.
        RecordOf(*c).awoken = true;
        c->Awake();
    }
    // A second pass, so all of the object's components have had Awake before the first OnEnable.
    // Deactivating the object in a callback ends the pass.
    for (std::size_t i = 0; i < count && State(go).activeInHierarchy; ++i) {
        Component* c = State(go).components[i];
        if (RecordOf(*c).awoken && State(*c).enabled && !RecordOf(*c).enableCalled &&
            !State(*c).destroyPending)
            EnableComponent(*c);
    }
}

void RuntimeCore::EnableComponent(Component& c) {
    // Set before OnEnable so that a component which disables itself in there still gets its
    // OnDisable.
    RecordOf(c).enableCalled = true;
    c.OnEnable();
    // Start is queued only until it has run once. A component switched off before its turn is
    // dropped by StartPhase and queued again when it is next enabled.
    if (!RecordOf(c).started) QueueStart(c);
}

void RuntimeCore::DisableComponent(Component& c) {
    RecordOf(c).enableCalled = false;
    c.OnDisable();
}

void RuntimeCore::QueueStart(Component& c) {
    if (RecordOf(c).startQueued || RecordOf(c).started) return;
    RecordOf(c).startQueued = true;
    startQueue.push_back(&c);
}

// activeSelf is the object's own switch. Whether it is really active also depends on its
// ancestors, and a root counts as having an active parent.
void RuntimeCore::SetActive(GameObject& go, bool active) {
    if (State(go).activeSelf == active) return;
    State(go).activeSelf = active;
    Transform* p = Links(go.transform()).parent;
    RefreshActive(go, p ? State(p->gameObject()).activeInHierarchy : true);
}

void RuntimeCore::Reparented(GameObject& go) {
    Transform* p = Links(go.transform()).parent;
    RefreshActive(go, p ? State(p->gameObject()).activeInHierarchy : true);
}

// Works out the object's effective state, runs the callbacks that follow from a change, then
// passes the result down the hierarchy.
void RuntimeCore::RefreshActive(GameObject& go, bool parentActive) {
    if (RecordOf(go).destroyed) return;  // still in a child list until the flush ends
    bool now = parentActive && State(go).activeSelf;
    // Children depend only on this value, so an unchanged one ends the walk. Switching on a child
    // of an inactive parent therefore runs no callbacks.
    if (now == State(go).activeInHierarchy) return;
    State(go).activeInHierarchy = now;
    // During a build only the state is recorded; RunCreation reads it once the build ends.
    if (!RecordOf(go).creationPending && !State(go).destroyPending) {
        if (now) {
            AwakeAndEnable(go);
        } else {
            for (Component* c : State(go).components)
                if (RecordOf(*c).enableCalled) DisableComponent(*c);
            // Routines stop for disabled components too, once the OnDisable calls are done.
            // Delayed calls are not cancelled here.
            for (Component* c : State(go).components) StopRoutines(*c);
        }
    }
    // A callback above may have flipped this object again; children follow its final state.
    bool childParentActive = State(go).activeInHierarchy;
    for (std::size_t i = 0; i < Links(go.transform()).children.size(); ++i)
        RefreshActive(Links(go.transform()).children[i]->gameObject(), childParentActive);
}

void RuntimeCore::SetEnabled(Component& c, bool enabled) {
    // Recorded even when nothing can happen yet: AwakeAndEnable reads it when the object is
    // created or activated.
    State(c).enabled = enabled;
    GameObject& go = c.gameObject();
    if (RecordOf(go).creationPending || !State(go).activeInHierarchy || State(c).destroyPending)
        return;
    if (enabled) {
        if (!RecordOf(c).awoken) {
            RecordOf(c).awoken = true;
            c.Awake();
        }
        // Checked again because the Awake just above may have switched the component off, or
        // already brought about its OnEnable.
        if (State(c).enabled && !RecordOf(c).enableCalled) EnableComponent(c);
    } else if (RecordOf(c).enableCalled) {
        DisableComponent(c);
    }
}

// ================================================================ destruction
//
// Destroying touches only what is destroyed: handles are retired at once, the frame's lists
// drop destroyed entries in one compaction per flush, and a parent's child list is pruned once
// however many of its children go. The memory is reused after the frame (objects as husks,
// components through the recycler), never while a callback up the stack may still look at it.

void RuntimeCore::MarkDestroy(GameObject& go) {
    // The whole subtree is marked at once, with a stack instead of recursion, so Find skips it for
    // the rest of the frame. Only the top object is queued, as DestroyNow collects the rest.
    if (State(go).destroyPending) return;  // destroying twice is harmless
    markStack.clear();
    markStack.push_back(&go.transform());
    while (!markStack.empty()) {
        Transform* t = markStack.back();
        markStack.pop_back();
        State(t->gameObject()).destroyPending = true;
        for (Transform* c : Links(*t).children) markStack.push_back(c);
    }
    destroyQueue.push_back(&go);
}

void RuntimeCore::MarkDestroy(Component& c) {
    // A component whose object is already going needs no entry of its own; it goes with the
    // object.
    if (State(c).destroyPending || State(c.gameObject()).destroyPending) return;
    State(c).destroyPending = true;
    componentDestroyQueue.push_back(&c);
}

void RuntimeCore::DestroyComponentNow(Component& c) {
    if (RecordOf(c).enableCalled) DisableComponent(c);
    // OnDestroy is owed only to a component that had its Awake. The flag is set before the call so
    // that destroying it again from inside does not repeat it.
    if (RecordOf(c).awoken && !RecordOf(c).destroyCalled) {
        RecordOf(c).destroyCalled = true;
        c.OnDestroy();
    }
    if (RecordOf(c).destroyed) return;  // its OnDestroy destroyed the whole object at once
    StopRoutines(c);
    CancelInvoke(c, {}, true);
    auto& list = State(c.gameObject()).components;
    list.erase(std::find(list.begin(), list.end(), &c));
    RecordOf(c).destroyed = true;
    detail::Handles::Retire(c);
    // The component has left its object's list, so Bury will not delete it; from here the
    // graveyard is what frees it.
    componentGraveyard.push_back(&c);
    listsDirty = true;
}

// Pre-order: the object, then its children in order, leaving out those already destroyed.
void RuntimeCore::CollectSubtree(GameObject& go, std::vector<GameObject*>& out) {
    // DestroyImmediate comes here without MarkDestroy, so the mark is set now, before any callback
    // can look at the object.
    State(go).destroyPending = true;
    out.push_back(&go);
    for (Transform* child : Links(go.transform()).children)
        if (!RecordOf(child->gameObject()).destroyed) CollectSubtree(child->gameObject(), out);
}

// Works in phases over the whole subtree: every OnDisable, then every OnDestroy, and only then are
// the objects retired. A callback can thus still reach its relatives, even those whose own
// callbacks have run.
void RuntimeCore::DestroyNow(GameObject& root) {
    if (RecordOf(root).destroyed) return;
    // A borrowed list rather than a member, because a callback or the loop below may enter
    // DestroyNow again while this one is being walked.
    ScratchList<GameObject*> subtree(spareBatches);
    CollectSubtree(root, *subtree);
    for (GameObject* go : *subtree)
        for (Component* c : State(*go).components)
            if (RecordOf(*c).enableCalled) DisableComponent(*c);
    for (GameObject* go : *subtree)
        for (Component* c : State(*go).components) {
            if (RecordOf(*c).awoken && !RecordOf(*c).destroyCalled) {
                RecordOf(*c).destroyCalled = true;
                c->OnDestroy();
            }
            StopRoutines(*c);
            CancelInvoke(*c, {}, true);
        }
    if (RecordOf(root).destroyed) return;  // a callback above destroyed it already
    for (GameObject* go : *subtree) Retire(*go);
    DetachDestroyed(root);
    for (GameObject* go : *subtree) {
        // Something a callback moved under a destroyed object, or out from under one.
        auto& children = Links(go->transform()).children;
        for (std::size_t i = 0; i < children.size(); ++i)
            if (!RecordOf(children[i]->gameObject()).destroyed) {
                // Cut loose first, so that the nested DestroyNow finds no parent to detach from
                // and leaves the list being walked here alone.
                Links(*children[i]).parent = nullptr;
                DestroyNow(children[i]->gameObject());
            }
        // Clearing keeps the capacity, which Revive hands on to the next object.
        children.clear();
        // A member of the subtree that a callback moved under a living parent is destroyed all the
        // same, so it must leave that parent's child list.
        if (go != &root && Links(go->transform()).parent &&
            !RecordOf(Links(go->transform()).parent->gameObject()).destroyed)
            DetachDestroyed(*go);
        Links(go->transform()).parent = nullptr;
        graveyard.push_back(go);
    }
    listsDirty = true;
    objectsDirty = true;
}

// Handles read as nothing from now on; the object stays in memory until the frame ends.
void RuntimeCore::Retire(GameObject& go) {
    RecordOf(go).destroyed = true;
    State(go).destroyPending = true;
    State(go).activeInHierarchy = false;
    detail::Handles::Retire(go);
    for (Component* c : State(go).components) {
        RecordOf(*c).destroyed = true;
        State(*c).destroyPending = true;
        detail::Handles::Retire(*c);
    }
}

// Outside a flush the child is erased at once. Inside one only the parent is noted: a hundred
// children of one parent then cost a single pass, not a hundred searches. Until that pass the list
// still holds destroyed children, so walks over it have to check for them.
void RuntimeCore::DetachDestroyed(GameObject& go) {
    Transform* parent = Links(go.transform()).parent;
    if (!parent) return;
    Links(go.transform()).parent = nullptr;
    GameObject& p = parent->gameObject();
    if (!deferPrune) {
        auto& siblings = Links(*parent).children;
        siblings.erase(std::find(siblings.begin(), siblings.end(), &go.transform()));
    } else if (!RecordOf(p).pruneQueued) {
        // The flag keeps a parent from being queued more than once; PruneChildLists resets it.
        RecordOf(p).pruneQueued = true;
        pruneParents.push_back(&p);
    }
}

void RuntimeCore::PruneChildLists() {
    // A parent may itself have been destroyed by now. Its memory lasts until FreeGraveyard, so its
    // list can still be read.
    for (GameObject* p : pruneParents) {
        RecordOf(*p).pruneQueued = false;
        std::erase_if(Links(p->transform()).children,
                      [](const Transform* t) { return RecordOf(t->gameObject()).destroyed; });
    }
    pruneParents.clear();
}

void RuntimeCore::FlushDestroyed() {
    // Destruction callbacks may destroy more; run until the queues are empty.
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        if (!componentDestroyQueue.empty()) {
            // Swapping leaves the queue empty for whatever the callbacks destroy next, while the
            // batch being walked stays still. The outer loop then picks up the new entries.
            componentBatch.swap(componentDestroyQueue);
            for (Component* c : componentBatch)
                if (!RecordOf(*c).destroyed && !State(c->gameObject()).destroyPending)
                    DestroyComponentNow(*c);
            componentBatch.clear();
        }
        if (!destroyQueue.empty()) {
            destroyBatch.swap(destroyQueue);
            // Child lists are left alone while the batch goes, then each affected parent is pruned
            // once.
            deferPrune = true;
            for (GameObject* go : destroyBatch) DestroyNow(*go);
            deferPrune = false;
            PruneChildLists();
            destroyBatch.clear();
        }
    }
    if (listsDirty) CompactLists();
}

void RuntimeCore::FreeGraveyard() {
    // Most of the work below is skipped on a frame in which nothing died, and such a frame does
    // not count as a burial.
    if (graveyard.empty() && componentGraveyard.empty()) return;
    ++burials;
    // Nothing may point at the memory once it is reused.
    CompactLists();
    for (Component* c : componentGraveyard) delete c;
    componentGraveyard.clear();
    for (GameObject* go : graveyard) Bury(*go);
    graveyard.clear();
}

void RuntimeCore::Bury(GameObject& go) {
    // The object's remaining components are deleted with it. The object itself is not destructed
    // here: it stays whole as a husk until Revive rebuilds it.
    for (Component* c : State(go).components) delete c;
    State(go).components.clear();
    recycler::Poison(&go, sizeof(GameObject));
    husks.push_back(&go);
}

// Goes through the lists that outlive a frame and hold plain pointers to components or objects. It
// must run before the memory is reused, or they would point into another object's life. The order
// of what remains is unchanged.
void RuntimeCore::CompactLists() {
    auto gone = [](const Component* c) { return RecordOf(*c).destroyed; };
    std::erase_if(fixedList, gone);
    std::erase_if(updateList, gone);
    std::erase_if(lateList, gone);
    std::erase_if(startQueue, gone);
    std::erase_if(componentDestroyQueue, gone);
    auto goneObject = [](const GameObject* o) { return RecordOf(*o).destroyed; };
    std::erase_if(destroyQueue, goneObject);
    std::erase_if(buildBatch, goneObject);
    CompactObjects();
    std::erase_if(routines, [](const RoutineEntry& e) { return !e.alive; });
    std::erase_if(invokes, [](const InvokeEntry& e) { return !e.alive; });
    listsDirty = false;
}

void RuntimeCore::CompactObjects() {
    // Cheap when nothing was destroyed, so objects() and objectCount() can call it each time.
    if (!objectsDirty) return;
    std::erase_if(objects, [](const GameObject* o) { return RecordOf(*o).destroyed; });
    objectsDirty = false;
}

void RuntimeCore::DestroyScene(bool includeSurvivors) {
    // Subsystems are told first, while the old scene's objects still exist.
    for (auto& s : rt.subsystems_) s->SceneUnloading();
    // Roots in creation order; a survivor keeps its whole hierarchy.
    sceneRoots.clear();
    for (GameObject* o : objects)
        if (!RecordOf(*o).destroyed && !Links(o->transform()).parent &&
            (includeSurvivors || !RecordOf(*o).survivesSceneChange))
            sceneRoots.push_back(o);
    // The roots were gathered beforehand because callbacks may add to the object list. A root that
    // another's callback has already destroyed is passed over by DestroyNow.
    for (GameObject* r : sceneRoots) DestroyNow(*r);
    sceneRoots.clear();
    CompactLists();
}

// ================================================================ frame

void RuntimeCore::Tick(double realDelta) {
    FrameClock& time = rt.time_;
    float unscaled = static_cast<float>(realDelta);
    // A long hitch moves the game by at most kMaxRealDelta times the time scale, while the real
    // clock still counts all of it.
    float capped = std::min(unscaled, Time::kMaxRealDelta);
    float gameDelta = capped * time.timeScale();
    // Kept so that a frame spent covered can put the game clock back after SetFrame has moved it.
    const double gameBefore = time.gameSeconds();
    time.SetFrame(gameDelta, unscaled, time.gameSeconds() + gameDelta,
                  time.realSeconds() + unscaled, time.frameCount() + 1);

    for (auto& s : rt.subsystems_) s->BeginFrame(unscaled);
    // Read once, so a callback that suspends the runtime midway does not split the frame: the
    // later game steps follow the same answer.
    const bool game = !rt.suspended_;
    if (game) {
        TellAppBackground();
        // Start comes ahead of both update passes, so a component enabled in the previous frame
        // has started before this frame's passes reach it.
        StartPhase();
        FixedSteps(gameDelta);
        // The size is read again at each turn, so a component attached during this pass is reached
        // in it as well, if it is allowed to run.
        for (std::size_t i = 0; i < updateList.size(); ++i) {
            Component* c = updateList[i];
            if (c && RuntimeAccess::runs(*c)) c->Update();
        }
        ResumeRoutines(false);
        FireInvokes();
        for (std::size_t i = 0; i < lateList.size(); ++i) {
            Component* c = lateList[i];
            if (c && RuntimeAccess::runs(*c)) c->LateUpdate();
        }
    } else {
        // Game time stands still while the game is covered.
        time.SetFrame(0, unscaled, gameBefore, time.realSeconds(), time.frameCount());
    }
    for (auto& s : rt.subsystems_) s->LateFrame(unscaled);
    if (!rt.services_.headless)
        for (auto& s : rt.subsystems_) s->Render();
    if (game) ResumeRoutines(true);
    // Comes after the routines resumed past rendering, so what they destroy still goes in this
    // frame.
    FlushDestroyed();
    if (game) ApplySceneLoad();  // a new scene would wake components: it waits too
    // Has to follow both the flush and the scene load, since each of them fills the graveyard.
    FreeGraveyard();
    TopUpAfterLoad();
    for (auto& s : rt.subsystems_) s->EndFrame();
    rt.input_.BeginFrame();
}

void RuntimeCore::TellAppBackground() {
    // Leaving and returning between two frames gives two calls: true here, then false below,
    // because inBackground_ is already false again. Leaving and staying away gives only this one.
    if (rt.leftSinceHeard_ && !rt.backgroundHeard_) BroadcastAppBackground(true);
    rt.leftSinceHeard_ = false;
    if (rt.inBackground_ != rt.backgroundHeard_) BroadcastAppBackground(rt.inBackground_);
}

// Rare (a few times an hour at most): every component of every active object is asked. Objects
// and components made by a listener join next time.
void RuntimeCore::BroadcastAppBackground(bool inBackground) {
    rt.backgroundHeard_ = inBackground;
    const std::size_t count = objects.size();
    // Bounded by the count at the start, which leaves out newcomers, and by the present size,
    // since a listener that calls objects() may compact the list and shorten it.
    for (std::size_t i = 0; i < count && i < objects.size(); ++i) {
        GameObject* go = objects[i];
        if (RecordOf(*go).destroyed || !go->activeInHierarchy()) continue;
        const std::size_t components = State(*go).components.size();
        for (std::size_t j = 0; j < components && j < State(*go).components.size(); ++j) {
            Component* c = State(*go).components[j];
            if (RuntimeAccess::wants(*c, kCbAppBackground) && RuntimeAccess::awoken(*c) &&
                RuntimeAccess::receivesEvents(*c))
                c->OnAppBackground(inBackground);
        }
    }
}

void RuntimeCore::StartPhase() {
    startBatch.clear();
    // Components enabled by a Start go into the emptied queue and so have their own Start next
    // frame.
    startBatch.swap(startQueue);
    for (std::size_t i = 0; i < startBatch.size(); ++i) {
        Component* c = startBatch[i];
        if (!c) continue;
        // Cleared even if the component is skipped below, otherwise QueueStart would refuse it
        // when it is enabled again.
        RecordOf(*c).startQueued = false;
        if (RecordOf(*c).started || !RuntimeAccess::receivesEvents(*c)) continue;
        // Set even for a component that wants no Start, as other code goes by this flag to tell
        // whether it was queued and passed.
        RecordOf(*c).started = true;
        if (RuntimeAccess::wants(*c, kCbStart)) c->Start();
    }
    startBatch.clear();
}

void RuntimeCore::FixedSteps(float gameDelta) {
    constexpr double kStep = Time::kFixedStep;
    // Game time is saved up and spent in whole steps: 2.5 steps' worth runs two and carries half a
    // step into the next frame. A short frame may run none.
    fixedAccumulator += gameDelta;
    int steps = 0;
    FrameClock& time = rt.time_;
    // The small tolerance lets a sum that rounding left just under a step count as a full one.
    // That can take the accumulator slightly below zero, which the last line puts right.
    while (fixedAccumulator + 1e-9 >= kStep && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator -= kStep;
        ++steps;
        time.SetInFixedStep(true);
        for (std::size_t i = 0; i < fixedList.size(); ++i) {
            Component* c = fixedList[i];
            if (c && RuntimeAccess::runs(*c)) c->FixedUpdate();
        }
        // Subsystems step after the components' FixedUpdate, so they see what those changed in the
        // same step.
        if (rt.profiling_)
            ProfiledFixedStep(static_cast<float>(kStep));
        else
            for (auto& s : rt.subsystems_) s->FixedStep(static_cast<float>(kStep));
        time.SetInFixedStep(false);
    }
    // Time that could not be stepped this frame is dropped rather than piling up.
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator = std::min(fixedAccumulator, kStep);
    if (fixedAccumulator < 0) fixedAccumulator = 0;
}

void RuntimeCore::ProfiledFixedStep(float step) {
    // Resizing keeps the earlier values: the times add up over all profiled steps and are not per
    // frame.
    rt.fixedStepSeconds_.resize(rt.subsystems_.size(), 0.0);
    for (std::size_t i = 0; i < rt.subsystems_.size(); ++i) {
        auto begin = std::chrono::steady_clock::now();
        rt.subsystems_[i]->FixedStep(step);
        rt.fixedStepSeconds_[i] +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    }
}

// ================================================================ scenes

int RuntimeScenes::AddToBuild(std::string name, Builder build) {
    build_.push_back({std::move(name), std::move(build)});
    return static_cast<int>(build_.size()) - 1;
}

// The first of several scenes with the same name wins; -1 means there is none.
int RuntimeScenes::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool RuntimeScenes::Request(int index, int frames) {
    if (index < 0 || index >= sceneCountInBuild()) {
        impl_.rt.log().Error("scene " + std::to_string(index) + " is not in the build");
        return false;
    }
    // There is one pending slot, so a later request replaces an earlier one along with its
    // countdown. A refused request leaves the slot as it was.
    pendingIndex_ = index;
    pendingFrames_ = frames;
    return true;
}

bool RuntimeScenes::LoadScene(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        impl_.rt.log().Error("no scene named \"" + std::string(name) + "\" in the build");
        return false;
    }
    return Request(i, 0);
}
bool RuntimeScenes::LoadScene(int buildIndex) {
    return Request(buildIndex, 0);
}
bool RuntimeScenes::LoadSceneAsync(std::string_view name) {
    int i = BuildIndexOf(name);
    if (i < 0) {
        impl_.rt.log().Error("no scene named \"" + std::string(name) + "\" in the build");
        return false;
    }
    // Nothing loads in the background: the request waits out its frames, then the scene is built
    // in one go like any other.
    return Request(i, kAsyncFrames);
}
bool RuntimeScenes::LoadSceneAsync(int buildIndex) {
    return Request(buildIndex, kAsyncFrames);
}

void RuntimeScenes::DontDestroyOnLoad(GameObject& root) {
    impl_.MarkSurvivor(root);
}

void RuntimeCore::MarkSurvivor(GameObject& go) {
    // The mark goes on the root, since DestroyScene looks only at roots. Passing a child therefore
    // keeps its whole hierarchy.
    RecordOf(go.transform().root().gameObject()).survivesSceneChange = true;
}

void RuntimeCore::ApplySceneLoad() {
    if (scenes.pendingIndex_ < 0) return;
    // A count of 2 is used up at two frame ends and the scene changes at the third; a count of 0
    // changes it at the end of the current frame.
    if (scenes.pendingFrames_ > 0) {
        --scenes.pendingFrames_;
        return;
    }
    int index = scenes.pendingIndex_;
    // Cleared before the change, so that a scene requested while this one is torn down or built
    // stays pending and is not lost.
    scenes.pendingIndex_ = -1;
    DestroyScene(false);
    BuildScene(index);
}

// Once the old scene's memory is back on the free lists.
// A loaded scene has its pools and its first road made; what play adds beyond them (road pieces,
// a boss and its wreck, a busier stretch) finds room in the per-frame lists too: a quarter more
// than the load made, as the recycler keeps for its memory.
void RuntimeCore::TopUpAfterLoad() {
    // BuildScene sets the flag, so the top-up happens once for each load and costs other frames
    // only this test.
    if (!headroomDue) return;
    headroomDue = false;
    recycler::KeepHeadroom();
    // With 400 entries a list gets room for 564: the 400, a quarter more, and 64 so that short
    // lists gain something too.
    for (auto* list : {&fixedList, &updateList, &lateList})
        list->reserve(list->size() + list->size() / 4 + 64);
}

// The index is not checked here; StartScene and Request have done so.
void RuntimeCore::BuildScene(int index) {
    auto& entry = scenes.build_[static_cast<std::size_t>(index)];
    scenes.activeName_ = entry.name;
    scenes.activeIndex_ = index;
    // The whole scene is one build, so the first Awake runs when all of its objects exist and can
    // find one another.
    BeginBuild();
    if (entry.build) entry.build(rt);
    EndBuild();
    headroomDue = true;
    // By now the active components have had Awake and OnEnable, but their Start waits for the next
    // StartPhase.
    for (auto& s : rt.subsystems_) s->SceneLoaded();
}

}  // namespace lf
