#pragma once
// Procedural animation: an animation controller with bool parameters that drive small pose
// offsets of child objects (the rifleman's "shoot" recoil), and named clips played on an object
// (a hint's pop-in). Both run on the CPU in LateUpdate, headless too, so what the game can
// observe (parameters, isPlaying) is the same in every run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

// An animation controller. Parameters are bools addressed by name or by numeric id
// (StringToHash); poses move child transforms while their bool is on.
class Animator final : public Component {
  public:
    // Stable across runs and platforms (FNV-1a of the name's bytes).
    static int StringToHash(std::string_view name);

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    // Unknown parameters read false.
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    // Declares a parameter so it is listed before it is first set (values start false).
    void AddParameter(std::string_view name);
    int parameterCount() const { return static_cast<int>(params_.size()); }

    // While `parameter` is on, the object at `childPath` (relative to this object, '/'-separated;
    // empty for this object) blends towards its rest pose plus these offsets in `blendTime`
    // seconds, and back when it goes off. A frequency above 0 makes the offset pulse (a
    // repeating kick) at that many cycles per second while on.
    struct Pose {
        std::string parameter;
        std::string childPath;
        Vector3 positionOffset;
        Vector3 eulerOffset;  // degrees
        float blendTime = 0.08f;
        float frequency = 0;
    };
    void AddPose(Pose pose);
    // The current blend (0 rest .. 1 full offset) of pose i, for tests and tools.
    float poseWeight(int index) const;

    bool useRealTime = false;

    void LateUpdate() override;

  private:
    struct Param {
        int id;
        bool value;
    };
    struct PoseState {
        Pose pose;
        int paramId = 0;
        Ref<Transform> target;  // the child may be destroyed while the pose lives
        bool resolved = false;
        Vector3 restPosition;
        Quaternion restRotation;
        float weight = 0;
        float phase = 0;
    };
    const Param* FindParam(int id) const;
    void Resolve(PoseState& s);

    // From the recycling allocator, as the component: an animated object made in play (a boss's
    // rifleman) reuses the lists of those that have gone.
    detail::List<Param> params_;
    detail::List<PoseState> poses_;
};

// Named procedural clips played on this object: a duration and a function of normalised time
// (0 .. 1) applied to the object.
class Animation final : public Component {
  public:
    using Apply = std::function<void(GameObject&, float normalizedTime)>;
    struct Clip {
        std::string name;
        float duration = 0.3f;
        Apply apply;
        bool useRealTime = true;  // interface clips keep running while the game is paused
        bool loop = false;
        // Movement for show only (a pop, a pulse): with the player's reduce motion on it holds
        // still where it rests, at its end (or, looping, its start).
        bool decorative = false;
    };

    void AddClip(Clip clip);
    bool HasClip(std::string_view name) const;
    // Starts a clip from its beginning (the first frame is applied at once). Unknown names are
    // ignored and return false.
    bool Play(std::string_view name);
    bool Play();  // the first clip
    void Stop();
    bool isPlaying() const { return current_ >= 0; }
    bool IsPlaying(std::string_view name) const;

    // Scale 0 -> 1.1 -> 1 (a hint or a panel popping in).
    static Clip PopIn(float duration = 0.35f);
    // Scale 1 -> 1.1 -> 1 and back, repeating (a button asking to be pressed).
    static Clip Pulse(float period = 0.8f);

    bool playAutomatically = false;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    int Find(std::string_view name) const;
    void ApplyAt(float normalized);
    void HoldStill();

    detail::List<Clip> clips_;
    int current_ = -1;
    float elapsed_ = 0;
};

}  // namespace lf
