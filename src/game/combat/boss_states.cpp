// The boss's states: the approach, then one attack after another (change lane, aim and fire,
// hold and drop a bomb, and on some levels the two combined with a lane change), each chosen
// at random with weights that make a repeat unlikely.
#include "game/combat/boss.h"

#include "game/core/bandit_params.h"
#include "game/run/score_manager.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/time.h"

namespace lf {

namespace {
const BanditParams::LevelData& Row(Engine& engine, int level) {
    return BanditParams::Instante(engine).Level(level);
}
}  // namespace

// Runs one frame: the state acts on the time gathered so far, and only then is this frame's time
// added. A player car must exist, since its position is read every time.
void Boss::StateMachine() {
    const float dT = engine().time().deltaTime();
    RunState(Player()->position(), dT);
    // Also in a frame that changed state: the new state's first step sees this frame's time.
    timer += dT;
}

void Boss::RunState(Vector3 player, float dT) {
    const BanditParams::LevelData& row = Row(engine(), level);
    const float t = timer;
    const float sA = row.speedAim;
    switch (state) {
        case StateBoss::Start:
            if (transform().position().z - player.z <= kStartGap) ChangeState();
            return;
        case StateBoss::Move:
            if (MoveStep(player, dT)) ChangeState();
            return;
        // Three phases scaled by speedAim: at 2, the aim tracks the car until 1 s, fires until 3
        // s, rests until 4 s and then gives way to the next state. In the rest neither the aim nor
        // the line is updated.
        case StateBoss::Aim:
            if (t < 2 / sA) {
                TrackingStep(player, dT);
            } else if (t < 6 / sA) {
                FiringStep(player);
            } else if (t > 8 / sA) {
                ChangeState();
            }
            return;
        case StateBoss::Bomb: {
            // Read before Drop() can set the flag, so the frame that drops the bomb never ends the
            // state, however long that frame was. Clearing bombDrop on leaving lets the next bomb
            // state drop again.
            const bool droppedBefore = bombDrop;
            if (t < row.bombTimer)
                ShowHeldBomb();
            else if (!bombDrop)
                Drop();
            if (droppedBefore && t > row.bombTimer + kBombWait) {
                bombDrop = false;
                ChangeState();
            }
            return;
        }
        case StateBoss::MoveAim: {
            if (t < 3 / sA)
                TrackingStep(player, dT);
            else if (t < 6 / sA)
                FiringStep(player);
            // The step gets its own line because inside the && below it would be skipped until the
            // time is up, and the boss would stand still while aiming.
            const bool arrived = MoveStep(player, dT);
            if (t > 8 / sA && arrived) ChangeState();
            return;
        }
        case StateBoss::MoveBomb: {
            if (t < row.bombTimer + randomValue)
                ShowHeldBomb();
            else if (!bombDrop)
                Drop();
            const bool arrived = MoveStep(player, dT);
            // All three must hold: a drop delay longer than kMoveBombTime keeps the state running
            // until the bomb is out, and a slow lane change keeps it until the boss arrives.
            if (bombDrop && t > kMoveBombTime && arrived) {
                bombDrop = false;
                ChangeState();
            }
            return;
        }
    }
}

// x and y are world values but z is a lead over the car, so the goal travels with the car and has
// to be worked out afresh each frame.
Vector3 Boss::Goal(Vector3 player) const {
    return {targetMove.x, targetMove.y, player.z + targetMove.z};
}

// Straight towards the goal at the level's lane-change speed; true once there.
bool Boss::MoveStep(Vector3 player, float dT) {
    const Vector3 goal = Goal(player);
    const float speed = kMoveSpeed * Row(engine(), level).speedMove;
    const Vector3 at = Vector3::MoveTowards(transform().position(), goal, speed * dT);
    transform().setPosition(at);
    // kArrived is compared with a squared distance, so it is in squared units.
    return (at - goal).sqrMagnitude() < kArrived;
}

void Boss::TrackingStep(Vector3 player, float dT) {
    // Matching the car's z first leaves only the sideways and height gaps for the limited speed to
    // close, so the car's own forward speed cannot outrun the aim.
    aimTarget.z = player.z;
    const float speed = kAimSpeed * Row(engine(), level).speedAim;
    aimTarget = Vector3::MoveTowards(aimTarget, player + Vector3::up(), speed * dT);
    RaycastHit hit;
    bool any = false;
    // The ray is cast here only to place the line's end; the hit is dropped and no shot follows.
    AimRay(hit, any);
}

// The aim stays across the road where tracking left it and follows the car along it.
void Boss::FiringStep(Vector3 player) {
    aimTarget.z = player.z;
    RaycastHit hit;
    bool any = false;
    AimRay(hit, any);
    check = any;
    Shooting(hit, check);
}

// From the aim line towards the aim point; the line ends on what the ray meets, else runs on
// past the aim point to twice its distance.
void Boss::AimRay(RaycastHit& hit, bool& hitSomething) {
    LineRenderer* line = fireLine.get();
    if (!line) return;
    Transform& from = line->transform();
    const Vector3 origin = from.position();
    const Vector3 d = aimTarget - origin;
    const float length = d.magnitude();
    // The length test comes first and guards the division: an aim point right on the muzzle counts
    // as no hit. The ray stops at the aim point, so nothing beyond it is hit, even where the drawn
    // line runs on.
    hitSomething =
        length > 0 && engine().physics().Raycast(origin, d / length, hit, length, kAimMask);
    // The end point is in the line's own space, where doubling it doubles the distance from the
    // muzzle: a miss with the aim at (0, 0, 30) draws to (0, 0, 60).
    line->SetPosition(1, hitSomething ? from.InverseTransformPoint(hit.point)
                                      : from.InverseTransformPoint(aimTarget) * 2);
}

void Boss::ShowHeldBomb() {
    if (GameObject* held = bombTick.get()) held->SetActive(true);
}

void Boss::Drop() {
    GameObject* held = bombTick.get();
    // Set before the null check, so a boss without a held bomb still counts as having dropped it;
    // otherwise the bomb states would never end.
    bombDrop = true;
    if (!held) return;
    held->SetActive(false);
    const Transform& t = held->transform();
    // The held bomb is only hidden, for ShowHeldBomb() to bring back; what falls is a new copy at
    // its position and rotation.
    if (bombPrefab) engine().Instantiate(*bombPrefab, t.position(), t.rotation());
}

// ------------------------------------------------------------------------------- choosing

void Boss::ChangeState() {
    timer = 0;
    SetShootPose(false);
    const int n = RandomLoot::RandomNumber(engine().random(), Data());
    nextState = n;
    switch (n) {
        case 0:
            ChangeState(StateBoss::Bomb);
            break;
        case 1:
            ChangeState(StateBoss::Move);
            break;
        case 2:
            ChangeState(StateBoss::Aim);
            break;
        case 3:
            ChangeState(StateBoss::MoveBomb);
            break;
        case 4:
            ChangeState(StateBoss::MoveAim);
            break;
        // The chooser's -1 ends up here. The state is kept but its timer has already restarted, so
        // the current state runs through again.
        default:
            engine().log().Warning("Wrong next State");
            break;
    }
}

// The IDs must match the cases in ChangeState(). The span views data_, so it holds only until the
// next call. With weights of 0, 7 and 10 and neither combined attack on this level, Bomb cannot
// come, Move has 7 chances in 17 and Aim 10 in 17.
std::span<const RandomLoot::RandomData> Boss::Data() {
    const BanditParams::LevelData& row = Row(engine(), level);
    data_.clear();
    data_.push_back({0, static_cast<float>(bombC)});
    data_.push_back({1, static_cast<float>(moveC)});
    data_.push_back({2, static_cast<float>(aimC)});
    if (row.moveDropBomb) data_.push_back({3, static_cast<float>(bombMoveC)});
    if (row.moveAim) data_.push_back({4, static_cast<float>(aimMoveC)});
    return data_;
}

// Entering a state resets its own weight (all but MoveAim's) and raises the others'.
void Boss::ChangeState(StateBoss sb) {
    Transform* playerCar = Player();  // car is the boss's own body
    const Vector3 player = playerCar ? playerCar->position() : transform().position();
    // Move and Bomb drop to 0 and so cannot be drawn twice running, while Aim and MoveBomb restart
    // at 10 and can. The combined attacks gain weight even on levels where Data() leaves them out.
    switch (sb) {
        case StateBoss::Move:
            AimLineOff();
            NewLane();
            bombC += 7, moveC = 0, aimC += 10, bombMoveC += 10, aimMoveC += 7;
            break;
        case StateBoss::Aim:
            ShowAimLine(player);
            bombC += 7, moveC += 7, aimC = 10, bombMoveC += 10, aimMoveC += 7;
            break;
        case StateBoss::Bomb:
            // The hint is asked for once, at the first plain Bomb on level 0; MoveBomb does not
            // trigger it.
            if (level == 0 && !avoid) {
                avoid = true;
                if (auto* score = engine().FindObjectOfType<ScoreManager>())
                    score->Avoid("AVOID BOMB");
            }
            AimLineOff();
            bombC = 0, moveC += 7, aimC += 10, bombMoveC += 10, aimMoveC += 7;
            break;
        case StateBoss::MoveAim:
            ShowAimLine(player);
            NewLane();
            bombC += 7, moveC += 7, aimC += 10, bombMoveC += 10, aimMoveC += 7;
            break;
        case StateBoss::MoveBomb:
            AimLineOff();
            // Drawn once on entry, so the drop time stays fixed while RunState() compares the
            // timer with it each frame.
            randomValue = engine().random().Range(0.0f, kMoveBombExtra);
            NewLane();
            bombC += 7, moveC += 7, aimC += 10, bombMoveC = 10, aimMoveC += 7;
            break;
        // Start cannot be entered from here: state and weights stay as they were.
        default:
            return;
    }
    state = sb;
}

// Always another lane, and a new distance of 40 to 49 ahead of the car.
void Boss::NewLane() {
    Random& random = engine().random();
    const int lanes = static_cast<int>(points.size());
    // Redraws until the lane differs, so points needs at least two entries; with a single one the
    // loop would not end.
    int lane = curPoint;
    while (lane == curPoint) lane = random.Range(0, lanes);
    curPoint = lane;
    // Keeping the current height makes the move a slide in x and z only.
    targetMove = {points[static_cast<std::size_t>(curPoint)], transform().position().y,
                  static_cast<float>(random.Range(kAheadMin, kAheadMax))};
}

void Boss::ShowAimLine(Vector3 player) {
    attackTime = 0;
    // Only z is renewed: x and y stay where the last aim ended, and tracking sets out from there.
    aimTarget.z = player.z;
    LineRenderer* line = fireLine.get();
    if (!line) return;
    line->setEnabled(true);
    line->startWidth = 0;
    line->endWidth = 0;
    // Tracking first runs in the next frame, so the end is placed now; otherwise the line would
    // start out with its old end point.
    line->SetPosition(1, line->transform().InverseTransformPoint(aimTarget));
    StartRoutine(LineWidth());
}

void Boss::AimLineOff() {
    if (LineRenderer* line = fireLine.get()) line->setEnabled(false);
}

}  // namespace lf
