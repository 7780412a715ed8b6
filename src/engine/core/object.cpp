// Handles and object memory, transform math, and the object and component operations that
// forward to the runtime.

#include <algorithm>
#include <vector>

#include "engine/core/object_records.h"
#include "engine/core/recycler.h"
#include "engine/core/runtime_impl.h"
#include "platform/object.h"

namespace lf {

// ---------------------------------------------------------------- Object

namespace {
// Ends the free list, so it can never be a real slot's number.
constexpr std::uint32_t kNoSlot = UINT32_MAX;

// The handle slots: each one's generation (read by handles) and the next free slot while it is
// free. Never destroyed: handles may still be read while static objects are torn down at exit.
struct SlotTable {
    // Both vectors are indexed by slot and must grow together.
    std::vector<std::uint32_t> generations;
    std::vector<std::uint32_t> nextFree;
    std::uint32_t firstFree = kNoSlot;
};
SlotTable& Slots() {
    static auto* table = new SlotTable();
    return *table;
}

// A new slot starts at generation 1 because 0 marks a retired one. A reused slot keeps the
// generation that RetireHandle raised, so handles to its former object do not match.
std::uint32_t TakeSlot() {
    SlotTable& t = Slots();
    std::uint32_t slot = t.firstFree;
    if (slot == kNoSlot) {
        t.generations.push_back(1);
        t.nextFree.push_back(kNoSlot);
        // push_back may have moved the array, and handles read it through this pointer.
        detail::Handles::generations = t.generations.data();
        return static_cast<std::uint32_t>(t.generations.size() - 1);
    }
    t.firstFree = t.nextFree[slot];
    return slot;
}

// A slot goes back to the free list when the memory of the object holding it ends (a destroyed
// object's handles read as nothing from its destruction on). A slot whose generation wrapped is
// never used again, so no old handle can match.
void ReleaseSlot(std::uint32_t slot) {
    SlotTable& t = Slots();
    if (t.generations[slot] == 0) return;
    t.nextFree[slot] = t.firstFree;
    t.firstFree = slot;
}
}  // namespace

// generation_ is read through slot_, so slot_ has to be set first. The engine's record is built in
// place inside the object's own storage.
Object::Object() : slot_(TakeSlot()), generation_(Slots().generations[slot_]) {
    ::new (static_cast<void*>(engineRoom_)) ObjectRecord{};
}

// The order matters: retiring raises the generation, and ReleaseSlot must see the raised value to
// spot one that wrapped to 0.
Object::~Object() {
    RetireHandle();
    ReleaseSlot(slot_);
}

// May run more than once: the zeroed generation_ makes later calls do nothing, so the slot is
// raised once per object. At generation 7 the slot goes to 8, and handles holding 7 stop matching.
void Object::RetireHandle() {
    if (generation_ == 0) return;
    generation_ = 0;
    ++Slots().generations[slot_];
}

void* detail::AllocateListBlock(std::size_t bytes) {
    return recycler::Allocate(bytes);
}
void detail::FreeListBlock(void* block, std::size_t bytes) noexcept {
    recycler::Free(block, bytes);
}

void* Object::operator new(std::size_t size) {
    return recycler::Allocate(size);
}
// Over-aligned objects bypass the recycler, so the aligned delete below must bypass it too.
void* Object::operator new(std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
void Object::operator delete(void* p, std::size_t size) noexcept {
    recycler::Free(p, size);
}
void Object::operator delete(void* p, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(p, align);
}

// ---------------------------------------------------------------- Transform

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
}
void Transform::setLocalRotation(Quaternion r) {
    localRotation_ = Quaternion::Normalize(r);
}
void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
}

// Nothing is cached: each call walks up to the root, as do position, rotation and lossyScale.
Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    return links_.parent ? links_.parent->localToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    return links_.parent ? links_.parent->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    return links_.parent ? links_.parent->rotation() * localRotation_ : localRotation_;
}

// Multiplied axis by axis: a parent's 2 and a local 3 give 6. A skew, from a turned child under an
// uneven scale, cannot be expressed this way.
Vector3 Transform::lossyScale() const {
    return links_.parent ? Vector3::Scale(links_.parent->lossyScale(), localScale_) : localScale_;
}

void Transform::setPosition(Vector3 p) {
    localPosition_ = links_.parent ? links_.parent->InverseTransformPoint(p) : p;
}

// Undoing the parent's rotation on the left makes parent times local give r again.
void Transform::setRotation(Quaternion r) {
    r = Quaternion::Normalize(r);
    localRotation_ = links_.parent
                         ? Quaternion::Normalize(Quaternion::Inverse(links_.parent->rotation()) * r)
                         : r;
}

// The parent's world pose is worked out once for both; the arithmetic is setPosition's and
// setRotation's, so the result is the same to the bit.
void Transform::SetPositionAndRotation(Vector3 p, Quaternion r) {
    r = Quaternion::Normalize(r);
    if (!links_.parent) {
        localPosition_ = p;
        localRotation_ = r;
        return;
    }
    Vector3 parentPosition;
    Quaternion parentRotation;
    links_.parent->GetPositionAndRotation(parentPosition, parentRotation);
    const Vector3 s = links_.parent->lossyScale();
    const Quaternion inverse = Quaternion::Inverse(parentRotation);
    // The same steps as InverseTransformPoint: subtract, turn back, then unscale. Changing one
    // without the other breaks the match.
    const Vector3 d = inverse * (p - parentPosition);
    auto inv = [](float v, float k) { return k != 0.0f ? v / k : 0.0f; };
    localPosition_ = {inv(d.x, s.x), inv(d.y, s.y), inv(d.z, s.z)};
    localRotation_ = Quaternion::Normalize(inverse * r);
}

// position() is the parent's TransformPoint of the local position, rotation() the parent's
// rotation times the local one: the same arithmetic, with the parent's pose worked out once.
void Transform::GetPositionAndRotation(Vector3& p, Quaternion& r) const {
    if (!links_.parent) {
        p = localPosition_;
        r = localRotation_;
        return;
    }
    Vector3 parentPosition;
    Quaternion parentRotation;
    links_.parent->GetPositionAndRotation(parentPosition, parentRotation);
    p = parentRotation * Vector3::Scale(links_.parent->lossyScale(), localPosition_) +
        parentPosition;
    r = parentRotation * localRotation_;
}

// Scale, then rotate, then move. With scale 2, no rotation and position x = 5, a local x of 1
// becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = rotation() * Vector3::Scale(lossyScale(), local) + position();
    return p;
}

// TransformPoint backwards: 7 - 5 = 2, and 2 / 2 = 1. An axis with scale 0 has no inverse and
// gives 0, which keeps infinities out of local positions.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 d = Quaternion::Inverse(rotation()) * (world - position());
    auto inv = [](float v, float k) { return k != 0.0f ? v / k : 0.0f; };
    return {inv(d.x, s.x), inv(d.y, s.y), inv(d.z, s.z)};
}

// In Self space the delta is turned but not scaled, so its length stays in world units.
void Transform::Translate(Vector3 delta, Space space) {
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

// Multiplying on the right turns about the object's own axes, on the left about the world's.
void Transform::Rotate(Vector3 eulerDeg, Space space) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->links_.parent) t = t->links_.parent;
    return *t;
}

// The same parent, the transform itself or one of its descendants is refused silently, with
// nothing changed. A null parent makes it a root. Without worldPositionStays the local values are
// kept, so the object moves to fit its new parent.
void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == links_.parent || parent == this) return;
    for (Transform* p = parent; p; p = p->links_.parent)
        if (p == this) return;  // would make a cycle

    // Must be read before the links change, as all three depend on the old parent.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();

    if (links_.parent) {
        auto& siblings = links_.parent->links_.children;
        // Relies on parent and children always agreeing: a transform with a parent is in that
        // parent's list.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    }
    links_.parent = parent;
    // Goes to the end, so it becomes the last sibling.
    if (links_.parent) links_.parent->links_.children.push_back(this);

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        Vector3 ps = links_.parent ? links_.parent->lossyScale() : Vector3::one();
        // World scale 6 under a parent of 2 gives local 3. Under 0 the world value is kept, unlike
        // the 0 used for positions, so the object does not lose its own scale.
        auto div = [](float v, float k) { return k != 0.0f ? v / k : v; };
        localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // Told last, when links and pose are final.
    ImplOf(*owner_).Reparented(*owner_);
}

int Transform::GetSiblingIndex() const {
    if (!links_.parent) return 0;
    const auto& s = links_.parent->links_.children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// Follows one name per level and takes the first child that matches, without going back: if two
// children are called "a" and only the second has "b", "a/b" finds nothing. An empty path gives
// the transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->links_.children)
            if (c->gameObject().name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->links_.parent)
        if (t == &ancestor) return true;
    return false;
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(const detail::ObjectKey&, Engine* engine) : engine_(engine) {
    // The record points into this object's own members, which gives the engine its state and
    // links.
    ObjectRecord& r = RecordOf(*this);
    r.object = &state_;
    r.links = &transform_.links_;
}

// Components are held by plain pointers but owned here, since Attach released them.
GameObject::~GameObject() {
    for (Component* c : state_.components) delete c;
}

void GameObject::SetActive(bool active) {
    ImplOf(*this).SetActive(*this, active);
}

// The owner, the callbacks and the list entry are all set before the runtime hears of the
// component, so it finds them complete.
Component& GameObject::Attach(std::unique_ptr<Component> c, std::uint32_t callbacks) {
    Component* raw = c.release();
    raw->state_.gameObject = this;
    RecordOf(*raw).callbacks = callbacks;
    state_.components.push_back(raw);
    ImplOf(*this).Attach(*this, *raw);
    return *raw;
}

// ---------------------------------------------------------------- Component

Component::Component() {
    RecordOf(*this).component = &state_;
}

Component::~Component() = default;

// Setting the same value does nothing. The change itself is left to the runtime.
void Component::setEnabled(bool e) {
    if (e == state_.enabled) return;
    ImplOf(*state_.gameObject).SetEnabled(*this, e);
}

// This and the calls below reach the runtime through state_.gameObject, which Attach sets, so a
// component's constructor is too early for them.
RoutineId Component::StartRoutine(Routine r) {
    return ImplOf(*state_.gameObject).StartRoutine(*this, std::move(r));
}
void Component::StopRoutine(RoutineId id) {
    ImplOf(*state_.gameObject).StopRoutine(*this, id);
}
void Component::StopAllRoutines() {
    ImplOf(*state_.gameObject).StopRoutines(*this);
}

void Component::Invoke(std::string_view method, float seconds) {
    ImplOf(*state_.gameObject).Invoke(*this, method, seconds);
}
// The flag asks for all pending calls; the overload with a name passes false.
void Component::CancelInvoke() {
    ImplOf(*state_.gameObject).CancelInvoke(*this, {}, true);
}
void Component::CancelInvoke(std::string_view method) {
    ImplOf(*state_.gameObject).CancelInvoke(*this, method, false);
}
bool Component::IsInvoking(std::string_view method) const {
    return ImplOf(*state_.gameObject).IsInvoking(*this, method);
}

}  // namespace lf
