// The boss's body: set-up, health and death, pace, gun and aim line width. Its states are in
// boss_states.cpp.
#include "game/combat/boss.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/combat/vehicle_health.h"
#include "game/core/bandit_params.h"
#include "game/core/coins.h"
#include "game/core/haptic_pulses.h"
#include "game/run/front_crash.h"
#include "game/run/score_manager.h"
#include "game/world/level_manager.h"
#include "game/world/spawn_point.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/fixed_text.h"
#include "platform/haptics.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/stats.h"
#include "platform/time.h"

namespace lf {

namespace {

// Texture names already reported missing by this boss: each is logged once however many of its
// parts draw it. The list is the boss's own (the next boss says it again, a line per boss), and
// it only grows when a texture is missing, which the shipped game's content test rules out.
bool FirstMiss(std::vector<std::string>& reported, std::string_view name) {
    if (std::find(reported.begin(), reported.end(), name) != reported.end()) return false;
    reported.emplace_back(name);
    return true;
}

}  // namespace

Boss::Boss() {
    data_.reserve(5);
}

void Boss::Start() {
    Paint();
    cacheShoot = Animator::StringToHash("shoot");
    const BanditParams& params = BanditParams::Instante(engine());
    level = params.CurrentLevel(engine().prefs());
    const float x = transform().position().x;
    points = {x - kLaneOffset, x, x + kLaneOffset};
    car = GetComponent<Rigidbody>();
    const BanditParams::LevelData& row = params.Level(level);
    totalHealth = static_cast<int>(row.hpBossChange * static_cast<float>(totalHealth));
    offHP = totalHealth;
    dpModule = damageParticle ? &damageParticle->emission() : nullptr;
    ShowFullHealth(Shown());
    manager = engine().FindObjectOfType<ScoreManager>();
    if (LineRenderer* line = fireLine.get()) line->setEnabled(false);
    if (Transform* player = Player()) pl = player->gameObject().GetComponent<Rigidbody>();
    const Vector3 at = transform().position();
    aimTarget = {at.x, at.y + 1, at.z - kAimBehind};
    awardedCoins = row.coinsForBoss;
}

// Each body part takes a texture drawn at random from the names; a name with no texture behind
// it leaves that part in the template's paint.
void Boss::Paint() {
    if (textureString.empty()) return;
    Random& random = engine().random();
    for (const Ref<MeshRenderer>& part : carMaterial) {
        const std::string& name = textureString[static_cast<std::size_t>(
            random.Range(0, static_cast<int>(textureString.size())))];
        MeshRenderer* renderer = part.get();
        if (!renderer) continue;
        FixedText<95> path("BossTexture/");
        path.Append(name);
        if (const Texture* texture = engine().resources().Load<Texture>(path)) {
            renderer->material().setMainTexture(texture);
        } else if (FirstMiss(missedTextures_, path.view())) {
            engine().log().Warning("Boss: no texture " + std::string(path.view()) +
                                   "; the part keeps its paint");
        }
    }
}

Transform* Boss::Player() const {
    SpawnPoint* spawn = SpawnPoint::Instance(engine());
    return spawn ? spawn->player.get() : nullptr;
}

void Boss::Update() {
    if (Player()) StateMachine();
}

// Closing in, the boss drives at a third of the car's speed; after that at its speed. Moves
// across and towards the goal are the state machine's, which sets the position itself.
void Boss::FixedUpdate() {
    Rigidbody* player = pl.get();
    Rigidbody* body = car.get();
    if (!player || !body) return;
    const float v = player->velocity().z;
    body->setVelocity({0, 0, state == StateBoss::Start ? v / 3 : v});
}

void Boss::ChangeHealth(int amount) {
    if (destroyed_) return;
    // The share lost before this hit: the boss bar shows each hit with the next one.
    if (LevelManager* progress = LevelManager::Instance(engine()))
        progress->ToWin(
            offHP > 0 ? static_cast<float>(offHP - totalHealth) / static_cast<float>(offHP) : 1.0f);
    if (ChangeVehicleHealth(totalHealth, offHP, -amount, Shown())) Wreck();
}

void Boss::Wreck() {
    destroyed_ = true;
    engine().haptics().Vibrate(HapticPulses::BossKill);
    const Transform& t = transform();
    if (deadModel) {
        GameObject& wreck = engine().Instantiate(*deadModel, t.position(), t.rotation());
        if (auto* text = wreck.GetComponentInChildren<TextMesh>(true))
            text->setText(" + " + std::to_string(awardedCoins));
        // Each piece flies along its own axes.
        BurstWreck(wreck, kWreckLift, kWreckThrow, nullptr);
    }
    EarnCoins(engine(), awardedCoins, CoinSource::Play);
    if (ScoreManager* score = manager.get()) score->AddCurrentCoins(awardedCoins);
    engine().stats().Add("bosses");
    if (auto* score = engine().FindObjectOfType<ScoreManager>()) score->Finish(true);
    lf::Destroy(gameObject());
}

void Boss::Shooting(const RaycastHit& hit, bool checkHit) {
    if (timer < attackTime) return;
    attackTime = timer + BanditParams::Instante(engine()).bossBetweenBul;
    if (AudioSource* sound = gunAudio.get()) sound->Play();
    if (ParticleSystem* flash = gunParticles.get()) {
        flash->Stop();
        flash->Play();
    }
    if (checkHit && hit.collider)
        if (auto* crash = hit.collider->gameObject().GetComponent<FrontCrash>()) {
            const float factor = BanditParams::Instante(engine()).Level(level).banditDamageChange;
            crash->Hit(static_cast<int>(factor * kBulletScale), FrontCrash::DeathFrom::Boss_Bullet);
        }
    SetShootPose(true);
}

void Boss::SetShootPose(bool on) {
    if (Animator* a = rifleman.get()) a->SetBool(cacheShoot, on);
}

// Full width from its first step on, kept there each frame until a fifth of a second of game
// time has passed.
Routine Boss::LineWidth() {
    LineRenderer* line = fireLine.get();
    if (!line) co_return;
    float w = line->startWidth;
    while (w < kSteadyLineWidth) {
        w += engine().time().deltaTime();
        if (LineRenderer* drawn = fireLine.get()) {
            drawn->endWidth = kSteadyLineWidth;
            drawn->startWidth = kSteadyLineWidth;
        }
        co_await EndOfFrame{};
    }
}

}  // namespace lf
