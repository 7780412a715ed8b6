// Procedural animation: the animator's bool parameters and poses, and named clips.

#include "platform/animation.h"

#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"

namespace lf {

// ------------------------------------------------------------------------------- Animator

int Animator::StringToHash(std::string_view name) {
    // Turns a name into a parameter id with 32-bit FNV-1a: xor in a byte, then multiply, wrapping
    // on overflow. Two names that hash alike would share one parameter.
    std::uint32_t h = 2166136261u;
    for (char c : name) {
        h ^= static_cast<std::uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

const Animator::Param* Animator::FindParam(int id) const {
    for (const Param& p : params_)
        if (p.id == id) return &p;
    return nullptr;
}

// Appends an id it hasn't seen, so a parameter may be set before it is declared; AddParameter then
// keeps the value.
void Animator::SetBool(int id, bool value) {
    for (Param& p : params_) {
        if (p.id == id) {
            p.value = value;
            return;
        }
    }
    params_.push_back({id, value});
}

bool Animator::GetBool(int id) const {
    const Param* p = FindParam(id);
    return p && p->value;
}

void Animator::AddParameter(std::string_view name) {
    int id = StringToHash(name);
    if (!FindParam(id)) params_.push_back({id, false});
}

void Animator::AddPose(Pose pose) {
    AddParameter(pose.parameter);
    PoseState s;
    s.paramId = StringToHash(pose.parameter);
    s.pose = std::move(pose);
    poses_.push_back(std::move(s));
}

float Animator::poseWeight(int index) const {
    if (index < 0 || index >= static_cast<int>(poses_.size())) return 0;
    return poses_[static_cast<std::size_t>(index)].weight;
}

void Animator::Resolve(PoseState& s) {
    // Marked first, so a child path that isn't found is looked up once and not again every frame.
    s.resolved = true;
    Transform* t = s.pose.childPath.empty() ? &transform() : transform().Find(s.pose.childPath);
    s.target = t;
    if (!t) return;
    // The rest pose is whatever the target holds at the first LateUpdate, not when the pose was
    // added.
    s.restPosition = t->localPosition();
    s.restRotation = t->localRotation();
}

void Animator::LateUpdate() {
    const Time& t = engine().time();
    float dt = useRealTime ? t.unscaledDeltaTime() : t.deltaTime();
    for (PoseState& s : poses_) {
        if (!s.resolved) Resolve(s);
        bool on = GetBool(s.paramId);
        // With blendTime 0.25 and dt 0.05 the step is 0.2, so a full blend takes five frames; a
        // blendTime of 0 switches in one.
        float step = s.pose.blendTime > 0 ? dt / s.pose.blendTime : 1.0f;
        float before = s.weight;
        s.weight = Mathf::MoveTowards(s.weight, on ? 1.0f : 0.0f, step);
        // Switching off resets the phase to 0, where the pulse is 1, so the pose fades out by
        // weight alone.
        s.phase = on ? s.phase + dt * s.pose.frequency : 0.0f;
        s.phase -= std::floor(s.phase);
        Transform* target = s.target.get();
        // Checking the weight from before the step as well lets the frame that reaches 0 still
        // write the rest pose; after that the transform is left alone.
        if (!target || (before == 0.0f && s.weight == 0.0f)) continue;
        // A pulsing pose kicks out at the start of each cycle and eases back.
        float pulse =
            s.pose.frequency > 0 ? 0.5f + 0.5f * Mathf::Cos(2.0f * Mathf::PI * s.phase) : 1.0f;
        float w = s.weight * pulse;
        // Offsets start from the rest pose, not the current one, so they don't add up over frames;
        // of two active poses on one target the later in the list wins.
        target->setLocalPosition(s.restPosition + s.pose.positionOffset * w);
        target->setLocalRotation(s.restRotation * Quaternion::Euler(s.pose.eulerOffset * w));
    }
}

// ------------------------------------------------------------------------------ Animation

void Animation::AddClip(Clip clip) {
    clips_.push_back(std::move(clip));
}

int Animation::Find(std::string_view name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i)
        if (clips_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool Animation::HasClip(std::string_view name) const {
    return Find(name) >= 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    return current_ >= 0 && clips_[static_cast<std::size_t>(current_)].name == name;
}

namespace {

bool ReduceMotion(const GameObject& object) {
    Runtime& rt = RuntimeOf(object);
    return rt.hasGraphics() && rt.graphics().reduceMotion();
}

}  // namespace

bool Animation::Play(std::string_view name) {
    int i = Find(name);
    if (i < 0) return false;
    current_ = i;
    elapsed_ = 0;
    ApplyAt(0);
    // Play returns true here even though the clip is held and no longer counts as playing.
    if (clips_[static_cast<std::size_t>(i)].decorative && ReduceMotion(gameObject())) HoldStill();
    return true;
}

// Freezes a looping clip at its start and any other at its end. Needs a current clip, and clears
// it last because ApplyAt reads it.
void Animation::HoldStill() {
    ApplyAt(clips_[static_cast<std::size_t>(current_)].loop ? 0.0f : 1.0f);
    current_ = -1;
}

bool Animation::Play() {
    return !clips_.empty() && Play(clips_.front().name);
}

void Animation::Stop() {
    current_ = -1;
}

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

void Animation::ApplyAt(float normalized) {
    const Clip& c = clips_[static_cast<std::size_t>(current_)];
    if (c.apply) c.apply(gameObject(), normalized);
}

void Animation::LateUpdate() {
    if (current_ < 0) return;
    const Clip& c = clips_[static_cast<std::size_t>(current_)];
    if (c.decorative && ReduceMotion(gameObject())) {
        HoldStill();
        return;
    }
    const Time& t = engine().time();
    elapsed_ += c.useRealTime ? t.unscaledDeltaTime() : t.deltaTime();
    // The floor keeps a zero duration from causing a division by zero below.
    float d = std::max(1e-4f, c.duration);
    if (c.loop) {
        // Keeps the remainder: 2.5 seconds into a 2 second loop becomes 0.5, position 0.25.
        elapsed_ = std::fmod(elapsed_, d);
        ApplyAt(elapsed_ / d);
        return;
    }
    if (elapsed_ >= d) {
        ApplyAt(1.0f);
        current_ = -1;
        return;
    }
    ApplyAt(elapsed_ / d);
}

Animation::Clip Animation::PopIn(float duration) {
    Clip c;
    c.name = "PopIn";
    c.duration = duration;
    c.decorative = true;
    c.apply = [](GameObject& go, float t) {
        // Overshoot to 1.1 at 60 % of the way, settle on 1.
        float s = t < 0.6f ? Mathf::LerpUnclamped(0.0f, 1.1f, t / 0.6f)
                           : Mathf::LerpUnclamped(1.1f, 1.0f, (t - 0.6f) / 0.4f);
        go.transform().setLocalScale({s, s, s});
    };
    return c;
}

Animation::Clip Animation::Pulse(float period) {
    Clip c;
    c.name = "Pulse";
    c.duration = period;
    c.loop = true;
    c.decorative = true;
    c.apply = [](GameObject& go, float t) {
        // Half a sine wave: 1 at both ends and 1.1 at t = 0.5, so the loop has no jump.
        float s = 1.0f + 0.1f * Mathf::Sin(t * Mathf::PI);
        go.transform().setLocalScale({s, s, s});
    };
    return c;
}

}  // namespace lf
