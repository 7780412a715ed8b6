#pragma once
// The object model: game objects with a transform and ordered components, and weak handles.
//
// Ownership lies with the scene: objects are made by Engine::CreateObject or Instantiate and
// end with Destroy (deferred to the end of the frame) or with their scene. Everything else
// refers to them through raw pointers that live no longer than a callback, or through Ref<T>,
// a weak handle that compares equal to nothing once its target has been destroyed.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"

namespace lf {

class Engine;
class Object;
class GameObject;
class Component;
class Transform;
class Collider;
struct Collision;
struct PointerEventData;

namespace detail {
// Handles: every live object holds a slot of one process-wide table, and a handle keeps its
// target's slot and the slot's generation. Destroying the target moves the generation on, so
// every handle to it reads as nothing at once, whatever became of the memory; once the memory
// itself is gone the slot serves a later object under a new generation. Handles are plain
// values: copying one touches nothing but itself.
//
// Beside its handle every object keeps room for the engine's own record of it (its lifecycle,
// its place in the backends), opaque here; the engine checks that its record fits.
struct Handles {
    static constexpr std::size_t kEngineRoom = 64;
    static inline std::uint32_t* generations = nullptr;  // grows, never shrinks; the engine's
    static bool Alive(std::uint32_t slot, std::uint32_t generation) {
        return generations[slot] == generation;
    }
    // The slot an object holds, from its construction to the end of its memory.
    static std::uint32_t SlotOf(const Object& o);
    // Every handle to the object reads as nothing from now on (the engine destroys it).
    static void Retire(Object& o);
    // The room the engine keeps its record of the object in.
    static void* EngineRoom(const Object& o);
};

// An object's own lists (its components, its children) take their storage from the engine's
// recycling allocator, as the objects themselves do.
void* AllocateListBlock(std::size_t bytes);
void FreeListBlock(void* block, std::size_t bytes) noexcept;
template <class T>
struct ListAllocator {
    using value_type = T;
    ListAllocator() = default;
    template <class U>
    ListAllocator(const ListAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateListBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeListBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const ListAllocator<U>&) const {
        return true;
    }
};
template <class T>
using List = std::vector<T, ListAllocator<T>>;

// What the engine keeps up to date in a transform, an object and a component, and the game
// reads through them. Each lends its part to the engine's record beside its handle slot when it
// is made (the constructors are the engine's), so the engine reaches it without being anyone's
// friend; the engine's own bookkeeping (creation order, lifecycle steps) lives in the record.
struct TransformLinks {
    Transform* parent = nullptr;
    List<Transform*> children;
};
struct ObjectState {
    std::string name;
    std::string tag = "Untagged";
    bool activeSelf = true;
    bool activeInHierarchy = true;  // own flag and every ancestor's
    bool destroyPending = false;
    List<Component*> components;  // owned; deleted by the engine
};
struct BoundMethod {
    std::string name;
    void (Component::*method)();
};
struct ComponentState {
    GameObject* gameObject = nullptr;
    bool enabled = true;
    bool destroyPending = false;
    List<BoundMethod> methods;  // comes and goes with the component: recycled
};
// An engine-made key: only the engine can make a game object.
struct ObjectKey;
}  // namespace detail

// Base of everything a Ref can point at. Objects and components are made and freed through
// the engine's recycling allocator.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, std::align_val_t align);
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept;

  private:
    void RetireHandle();

    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;  // 0 once retired
    alignas(8) std::byte engineRoom_[detail::Handles::kEngineRoom];
    template <class T>
    friend class Ref;
    friend struct detail::Handles;
};

inline std::uint32_t detail::Handles::SlotOf(const Object& o) {
    return o.slot_;
}
inline void detail::Handles::Retire(Object& o) {
    o.RetireHandle();
}
inline void* detail::Handles::EngineRoom(const Object& o) {
    return const_cast<std::byte*>(o.engineRoom_);
}

// A weak handle. Test it before use: `if (auto* car = player.get()) ...` or `if (player)`.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Assign(p); }
    Ref(T& p) { Assign(&p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) {
        Assign(o.get());
    }
    Ref(const Ref& o) = default;
    Ref& operator=(const Ref& o) = default;
    // A handle moved from is empty.
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), slot_(o.slot_), generation_(o.generation_) {
        o.ptr_ = nullptr;
    }
    Ref& operator=(Ref&& o) noexcept {
        ptr_ = o.ptr_;
        slot_ = o.slot_;
        generation_ = o.generation_;
        if (this != &o) o.ptr_ = nullptr;
        return *this;
    }

    T* get() const { return ptr_ && detail::Handles::Alive(slot_, generation_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { ptr_ = nullptr; }

  private:
    void Assign(T* p) {
        if (!p) return;
        const Object* o = static_cast<const Object*>(p);
        if (o->generation_ == 0) return;  // already destroyed
        ptr_ = p;
        slot_ = o->slot_;
        generation_ = o->generation_;
    }
    T* ptr_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

// Which callbacks a component type overrides; the engine only calls those.
enum Callback : std::uint32_t {
    kCbStart = 1u << 0,
    kCbUpdate = 1u << 1,
    kCbFixedUpdate = 1u << 2,
    kCbLateUpdate = 1u << 3,
    kCbCollision = 1u << 4,
    kCbTrigger = 1u << 5,
    kCbPointer = 1u << 6,
    kCbAppBackground = 1u << 7,
    kCbPointerClick = 1u << 8,  // acts on a tap (OnPointerClick), beside kCbPointer
};

enum class Space { World, Self };

// Position, rotation and scale of a game object relative to its parent; world values are
// computed through the parent chain on demand.
class Transform {
  public:
    GameObject& gameObject() const { return *owner_; }

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion r);
    void setLocalScale(Vector3 s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vector3 deg) { setLocalRotation(Quaternion::Euler(deg)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 lossyScale() const;
    void setPosition(Vector3 p);
    void setRotation(Quaternion r);
    void SetPositionAndRotation(Vector3 p, Quaternion r);
    // position() and rotation() at once, walking up the parents once for both.
    void GetPositionAndRotation(Vector3& p, Quaternion& r) const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vector3 deg) { setRotation(Quaternion::Euler(deg)); }

    // The object's own axes in world space.
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDeg, Space space = Space::Self);

    Transform* parent() const { return links_.parent; }
    Transform& root();
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(links_.children.size()); }
    Transform& GetChild(int index) const {
        return *links_.children[static_cast<std::size_t>(index)];
    }
    int GetSiblingIndex() const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

  private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* owner_;
    detail::TransformLinks links_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

class GameObject final : public Object {
  public:
    ~GameObject() override;

    const std::string& name() const { return state_.name; }
    void setName(std::string_view n) { state_.name = n; }
    const std::string& tag() const { return state_.tag; }
    void setTag(std::string_view t) { state_.tag = t; }
    bool CompareTag(std::string_view t) const { return state_.tag == t; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return state_.activeSelf; }
    bool activeInHierarchy() const { return state_.activeInHierarchy; }
    // Showing and hiding: OnEnable/OnDisable on the components of this object and of its
    // descendants whose active state changes.
    void SetActive(bool active);

    // Destroy() was called; the object goes at the end of the frame.
    bool destroyPending() const { return state_.destroyPending; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    // This object first, then its descendants depth-first in child order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    std::span<Component* const> components() const { return state_.components; }

    // Made by the engine alone (Engine::CreateObject, Instantiate).
    GameObject(const detail::ObjectKey& key, Engine* engine);

  private:
    Component& Attach(std::unique_ptr<Component> c, std::uint32_t callbacks);
    template <class T>
    static T* FindInChildren(const GameObject& go, bool includeInactive);

    Engine* engine_;
    Transform transform_{this};
    int layer_ = 0;
    detail::ObjectState state_;
};

class Component : public Object {
  public:
    Component();
    ~Component() override;

    GameObject& gameObject() const { return *state_.gameObject; }
    Transform& transform() const { return state_.gameObject->transform(); }
    Engine& engine() const { return state_.gameObject->engine(); }
    const std::string& name() const { return state_.gameObject->name(); }
    const std::string& tag() const { return state_.gameObject->tag(); }
    bool CompareTag(std::string_view t) const { return state_.gameObject->CompareTag(t); }

    // A disabled component receives nothing (no updates, physics or pointer events); its
    // object and the object's other components go on.
    bool enabled() const { return state_.enabled; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const {
        return state_.enabled && state_.gameObject->activeInHierarchy();
    }

    template <class T>
    T* GetComponent() const {
        return state_.gameObject->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return state_.gameObject->GetComponentInChildren<T>(includeInactive);
    }

    // Called by the engine, in the order the architecture lays down.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    // The app went to the background (true: the window lost the focus or was minimised, a
    // phone switched apps, a browser tab was hidden) or came back (false). Heard by active,
    // enabled components at the start of the next frame in which the game runs (not while an
    // ad covers it), a loss before a return when both happened since.
    virtual void OnAppBackground(bool /*inBackground*/) {}

    // Routines: runs `r` at once up to its first wait; it stops when this component is
    // destroyed or its object deactivated.
    RoutineId StartRoutine(Routine r);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // Delayed calls of a method bound by name (BindMethod), after game seconds. They stop
    // when this component is destroyed.
    void Invoke(std::string_view method, float seconds);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;

  protected:
    // Makes a method callable by name through Invoke.
    template <class C>
    void BindMethod(std::string_view name, void (C::*method)()) {
        static_assert(std::is_base_of_v<Component, C>);
        state_.methods.push_back({std::string(name), static_cast<void (Component::*)()>(method)});
    }

  private:
    friend class GameObject;
    detail::ComponentState state_;
};

// A weak handle to a transform: it follows the transform's object and is empty once that
// object has been destroyed.
template <>
class Ref<Transform> {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(Transform* t) : object_(t ? &t->gameObject() : nullptr) {}
    Ref(Transform& t) : object_(&t.gameObject()) {}
    Transform* get() const { return object_ ? &object_->transform() : nullptr; }
    Transform* operator->() const { return get(); }
    Transform& operator*() const { return *get(); }
    explicit operator bool() const { return static_cast<bool>(object_); }
    bool operator==(std::nullptr_t) const { return !object_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const Transform* t) const { return get() == t; }
    void reset() { object_.reset(); }

  private:
    Ref<GameObject> object_;
};

namespace detail {
template <class T>
constexpr std::uint32_t CallbacksOf() {
    std::uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) m |= kCbStart;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCbUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kCbFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kCbLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter),
                                  void (Component::*)(const Collision&)>)
        m |= kCbCollision;
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), void (Component::*)(Collider&)>)
        m |= kCbTrigger;
    using PointerFn = void (Component::*)(const PointerEventData&);
    if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), PointerFn> ||
                  !std::is_same_v<decltype(&T::OnPointerUp), PointerFn> ||
                  !std::is_same_v<decltype(&T::OnPointerClick), PointerFn> ||
                  !std::is_same_v<decltype(&T::OnDrag), PointerFn>)
        m |= kCbPointer;
    if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), PointerFn>) m |= kCbPointerClick;
    if constexpr (!std::is_same_v<decltype(&T::OnAppBackground), void (Component::*)(bool)>)
        m |= kCbAppBackground;
    return m;
}
}  // namespace detail

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c), detail::CallbacksOf<T>());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    for (Component* c : state_.components)
        if (auto* t = dynamic_cast<T*>(c); t && !c->state_.destroyPending) return t;
    return nullptr;
}

template <class T>
T* GameObject::FindInChildren(const GameObject& go, bool includeInactive) {
    if (!includeInactive && !go.state_.activeInHierarchy) return nullptr;
    if (T* t = go.GetComponent<T>()) return t;
    for (Transform* child : go.transform_.links_.children)
        if (T* t = FindInChildren<T>(child->gameObject(), includeInactive)) return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return FindInChildren<T>(*this, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !state_.activeInHierarchy) return;
    for (Component* c : state_.components)
        if (auto* t = dynamic_cast<T*>(c); t && !c->state_.destroyPending) out.push_back(t);
    for (Transform* child : transform_.links_.children)
        child->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace lf
