#pragma once
// The FREE RIDE ghost: the player's best FREE RIDE run drives beside the car as a translucent
// copy, along its recorded path. Drawn only: it has no collider or body and draws nothing from
// the random stream, so it changes nothing of the run it is shown in.
//
// GhostTrail records the car's path through a FREE RIDE run (game/run/ghost_path.h) and keeps
// it with its record: when the run's distance is stored as the new best, the path goes to the
// data folder as kGhostFile, in place of the old one. GhostCar plays the kept path back in the
// next FREE RIDE run: the recorded car's model (translucent, made by the level scene) is posed
// on the path at the same game time since the level began, and hidden once the path ends or
// when the player has switched the ghost off (the "HideGhost" setting).

#include <string_view>
#include <vector>

#include "game/run/ghost_path.h"
#include "platform/object.h"
#include "platform/resources.h"

namespace lf {

inline constexpr std::string_view kGhostFile = "ghost.lfghost";

// Whether this level is a FREE RIDE run (the stored level is the number of level rows).
bool InFreeRide(Engine& engine);

class GhostTrail : public Component {
  public:
    static GhostTrail* Instance(Engine& engine);

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // Writes the kept path when the level is left (or the game quits): a frame of play writes
    // nothing, so the run's end does not reach the heap.
    void OnDestroy() override;
    // The run's distance is the new record: its path becomes the ghost (FREE RIDE runs only).
    void KeepWithRecord();

    bool recording() const { return recording_; }
    const GhostPath& path() const { return path_; }

  private:
    GhostPath path_;
    std::vector<std::uint8_t> file_;  // the kept path, encoded into room made at the start
    double startTime_ = 0;
    bool recording_ = false;
};

class GhostCar : public Component {
  public:
    // The look of each player car as a ghost, by car number (set in the scene).
    std::vector<const Prefab*> models;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    // Shows or hides the ghost as the setting now says.
    void Refresh();

    bool shown() const;
    const GhostPath& path() const { return path_; }

  private:
    GhostPath path_;
    Ref<GameObject> model_;
    double startTime_ = 0;
    bool hidden_ = false;
};

}  // namespace lf
