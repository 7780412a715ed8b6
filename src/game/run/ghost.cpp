/*
 * Takes the car's pose in LateUpdate during a FREE RIDE run and replays a stored path on a model.
 * The two components share no memory, only the file: GhostTrail encodes its path in KeepWithRecord
 * and writes it in OnDestroy, and GhostCar reads it in Awake. Each counts time from its own Start,
 * so a pose recorded t seconds in is shown again t seconds in.
 */
#include "game/run/ghost.h"

#include "game/core/bandit_params.h"
#include "game/core/saved_keys.h"
#include "game/world/level_manager.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"

namespace lf {

bool InFreeRide(Engine& engine) {
    const BanditParams& params = BanditParams::Instante(engine);
    return engine.prefs().GetInt(StaticParams::CurrentLevel, 0) == params.levelCount();
}

// ---- GhostTrail

GhostTrail* GhostTrail::Instance(Engine& engine) {
    return engine.FindObjectOfType<GhostTrail>();
}

// The room for the path and its file is made as the level is built, not in a frame of play.
void GhostTrail::Awake() {
    recording_ = InFreeRide(engine());
    if (!recording_) return;
    path_.Begin(engine().prefs().GetInt(StaticParams::CarID, 0));
    file_.reserve(GhostPath::kFileBytes);
}

void GhostTrail::Start() {
    startTime_ = engine().time().gameSeconds();
}

void GhostTrail::LateUpdate() {
    if (!recording_) return;
    // The car is looked up each frame, so frames without a level manager or a car add no sample.
    LevelManager* level = LevelManager::Instance(engine());
    Transform* car = level ? level->player.get() : nullptr;
    if (!car) return;
    path_.Sample(static_cast<float>(engine().time().gameSeconds() - startTime_),
                 {car->position(), car->rotation()});
}

void GhostTrail::KeepWithRecord() {
    // Fewer than two samples cover no time, so such a path leaves the old ghost in place. A second
    // call also ends here, since the first one stops the recording.
    if (!recording_ || path_.size() < 2) return;
    recording_ = false;  // the run is over
    path_.EncodeInto(file_);
}

void GhostTrail::OnDestroy() {
    // Only KeepWithRecord fills the buffer, so a run without a record leaves the stored ghost
    // untouched.
    if (file_.empty()) return;
    if (engine().files().Write(kGhostFile, file_))
        engine().log().Info("the FREE RIDE record's ghost is kept");
    file_.clear();
}

// ---- GhostCar

void GhostCar::Start() {
    startTime_ = engine().time().gameSeconds();
    Refresh();
}

// The kept path is read and its car made as the level is built, not in a frame of play.
void GhostCar::Awake() {
    if (!InFreeRide(engine())) return;
    std::vector<std::uint8_t> bytes;
    if (!engine().files().Read(kGhostFile, bytes)) return;  // no record yet
    if (!path_.Decode(bytes)) {
        engine().log().Warning("the FREE RIDE ghost's file is damaged; no ghost this run");
        return;
    }
    const std::size_t car = static_cast<std::size_t>(path_.car());
    const Prefab* look = car < models.size() ? models[car] : nullptr;
    // Without a look for this car number model_ stays null, and LateUpdate and shown() treat that
    // as no ghost.
    if (!look) return;
    const GhostPath::Pose start = path_.At(0);
    model_ = engine().Instantiate(*look, start.position, start.rotation, &transform());
}

void GhostCar::Refresh() {
    hidden_ = engine().prefs().GetInt(SavedKeys::HideGhost, 0) == 1;
    LateUpdate();
}

bool GhostCar::shown() const {
    const GameObject* m = model_.get();
    return m && m->activeSelf();
}

void GhostCar::LateUpdate() {
    GameObject* model = model_.get();
    if (!model) return;
    const float t = static_cast<float>(engine().time().gameSeconds() - startTime_);
    // With 101 samples 0.1 seconds apart the model shows for about 10 seconds, then is switched
    // off.
    const bool show = !hidden_ && t <= path_.duration();
    if (model->activeSelf() != show) model->SetActive(show);
    if (!show) return;
    const GhostPath::Pose pose = path_.At(t);
    model->transform().SetPositionAndRotation(pose.position, pose.rotation);
}

}  // namespace lf
