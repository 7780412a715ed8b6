// lanefire_monkey: the whole game played headless by random fingers and keys, through the
// interface's real hit-testing, from the first start on: taps (mostly on what can be pressed,
// some anywhere, some doubled at gaps of 1 to 20 frames), drags, two fingers at once, the keys
// the game reads, and waits that let runs, ads and panels go on. After every event it checks:
//
//   - the balance never goes negative, and changes only by a purchase (the price of what was
//     bought), a reward (1000 a rewarded video), a coin pack confirmed, the first start's coins
//     or a coin in a run;
//   - nothing is bought (a car, a health or damage step) without a tap that began on its own
//     button while that button had been on screen for the double-tap time (300 ms) and ended
//     on it, and one tap buys one thing;
//   - every screen has a way out: something that takes presses is on screen within 20 s;
//   - the log has no error.
//
// Every 5,000 events a new player starts: a new game on an empty store, from its first scene.
// The first fault ends the run with its event, what the last events were, and status 1.
//
//   lanefire_monkey [--events N] [--seed S]     (defaults: 10000 events, seed 1)
//
// Prints one JSON line: the events, the seed, the frames played, the run's seconds, the screens
// visited with the events spent on each, what was bought, the runs started, the installs played
// and the faults.

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime_access.h"
#include "engine/services/random.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/menus/coin_store.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/stats.h"
#include "platform/ui.h"
#include "support/headless_game.h"

namespace {

using namespace lf;

constexpr double kFrame = 1.0 / 60.0;
constexpr double kSeenSeconds = 0.3;     // a button must have been on screen this long
constexpr double kWayOutSeconds = 20.0;  // longest a screen may go without a control
constexpr int kRewardCoins = 1000;
constexpr int kCars = 4;
// A new player every so often, or a long run would have bought everything in its first hour.
constexpr long kEventsPerInstall = 5000;

// What a tap can buy, by the button that buys it.
enum Kind { kCar, kHealth, kDamage, kKinds };
// (BUY opens the car's confirmation; its own BUY pays.)
constexpr const char* kBuyButtons[kKinds] = {"Confirm Car", "Health Upgrade Button",
                                             "Damage Upgrade Button"};
constexpr const char* kKindNames[kKinds] = {"car", "health step", "damage step"};

// The saved values the checks compare before and after an event.
struct Saved {
    int coins = 0;
    bool firstRun = false;
    double rewards = 0;
    int car[kCars] = {};
    int health[kCars] = {};
    int damage[kCars] = {};
};

class Monkey {
  public:
    explicit Monkey(std::uint64_t seed) : seed_(seed), rng_(seed * 7919 + 17) { Install(); }

    int Run(long events) {
        const auto start = std::chrono::steady_clock::now();
        long done = 0;
        for (; done < events && fault_.empty(); ++done) {
            if (done > 0 && done % kEventsPerInstall == 0) FreshInstall();
            const Saved before = Read();
            const std::string screen = Screen();
            const double startedAt = Now();
            clicks_ = {};
            packCredits_.clear();
            std::string what = Act();
            ++screens_[screen];
            history_.push_back(std::to_string(done) + " " + screen + ": " + what);
            while (history_.size() > 12) history_.pop_front();
            Check(before, Now() - startedAt);
            if (rt().quitRequested()) break;  // nothing of the game asks to, yet
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        Report(done, seconds);
        return fault_.empty() ? 0 : 1;
    }

  private:
    static test::HeadlessOptions Options() {
        test::HeadlessOptions o;
        o.logLevel = LogLevel::Error;  // the log keeps only what the check looks for
        return o;
    }

    Runtime& rt() { return game_->rt(); }
    double Now() const { return static_cast<double>(frames_) * kFrame; }
    int Range(int least, int most) { return rng_.Range(least, most + 1); }
    float Real(float least, float most) { return rng_.Range(least, most); }

    // ------------------------------------------------------------------ the world as seen

    // Whether the graphic a press at the pixel would hit (as laid out now) is of the object.
    bool Covers(const GameObject* object, Vector2 pixel) {
        if (!object) return false;
        GameObject* hit = rt().ui().RaycastTop(pixel);
        for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
            if (&t->gameObject() == object) return true;
        return false;
    }

    static bool AnswersPresses(const GameObject& go) {
        for (Component* c : go.components())
            if (RuntimeAccess::wants(*c, kCbPointer) && c->isActiveAndEnabled()) return true;
        return false;
    }

    // The controls a finger could press now: shown, answering presses, on top at their centre.
    std::vector<Rect> Controls() {
        rt().ui().UpdateLayout();
        std::vector<Rect> out;
        for (GameObject* go : rt().objects()) {
            if (!go || !go->activeInHierarchy() || !AnswersPresses(*go)) continue;
            auto* rect = go->GetComponent<RectTransform>();
            if (!rect || !rect->laidOut()) continue;
            const Rect r = rect->pixelRect();
            if (r.width < 1 || r.height < 1 || !Covers(go, r.center())) continue;
            out.push_back(r);
        }
        return out;
    }

    // The scene and what covers it: the windows and panels open over its base screen, which
    // cover the whole screen and take the presses beneath ("Garage + Coin Shop"), an ad too.
    std::string Screen() {
        rt().ui().UpdateLayout();
        const Vector2 size = rt().ui().screenSize();
        std::string name = rt().scenes().activeSceneName();
        for (GameObject* go : rt().objects()) {
            if (!go || !go->activeInHierarchy() || !go->transform().parent()) continue;
            auto* rect = go->GetComponent<RectTransform>();
            auto* image = go->GetComponent<Image>();
            if (!rect || !image || !image->raycastTarget) continue;
            const Rect r = rect->pixelRect();
            if (r.width >= size.x * 0.95f && r.height >= size.y * 0.95f) name += " + " + go->name();
        }
        return name;
    }

    Saved Read() {
        Prefs& p = rt().prefs();
        Saved s;
        s.coins = p.GetInt(StaticParams::TotalCoins);
        s.firstRun = p.GetInt(SavedKeys::FirstRun) == SavedKeys::kYes3;
        s.rewards = rt().stats().Number("ads.rewards");
        for (int n = 0; n < kCars; ++n) {
            s.car[n] = p.GetInt(CarKey(n));
            s.health[n] = p.GetInt(HealthUpgradeKey(n));
            s.damage[n] = p.GetInt(DamageUpgradeKey(n));
        }
        return s;
    }

    // Since when each buy button has been on screen (on top at its centre), -1 when it is not.
    void Watch() {
        for (int k = 0; k < kKinds; ++k) {
            GameObject* b = rt().Find(kBuyButtons[k]);
            auto* rect = b ? b->GetComponent<RectTransform>() : nullptr;
            const bool shown = rect && rect->laidOut() && Covers(b, rect->pixelRect().center());
            if (!shown || b != watched_[k].get()) seenSince_[k] = -1;
            watched_[k] = shown ? b : nullptr;
            if (shown && seenSince_[k] < 0) seenSince_[k] = Now();
        }
    }

    // ------------------------------------------------------------------ acting

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            game_->Frames(1);
            ++frames_;
            Watch();
        }
    }

    void Down(int finger, Vector2 at) {
        rt().ui().UpdateLayout();
        Finger& f = fingers_[finger];
        f.kind = -1;
        f.packCoins = 0;
        for (int k = 0; k < kKinds; ++k) {
            GameObject* b = watched_[k].get();
            if (b && Covers(b, at) && seenSince_[k] >= 0 && Now() - seenSince_[k] >= kSeenSeconds)
                f.kind = k;
        }
        if (GameObject* confirm = rt().Find("Confirm Purchase"); confirm && Covers(confirm, at)) {
            CoinStore* store = rt().FindObjectOfType<CoinStore>();
            const int pending = store ? store->pending() : -1;
            if (store && pending >= 0 && pending < static_cast<int>(store->products.size()))
                f.packCoins = store->products[static_cast<std::size_t>(pending)].coins;
            f.confirm = confirm;
        } else {
            f.confirm = nullptr;
        }
        f.at = at;
        rt().input().PushPointer({finger, PointerInput::Phase::Down, at});
    }

    void Up(int finger, Vector2 at) {
        Finger& f = fingers_[finger];
        rt().ui().UpdateLayout();
        if (f.kind >= 0 && Covers(watched_[f.kind].get(), at)) ++clicks_[f.kind];
        // The interface may still refuse the tap (a window just opened): the credit may come.
        if (f.confirm && Covers(f.confirm.get(), at) && f.packCoins > 0)
            packCredits_.push_back(f.packCoins);
        f.kind = -1;
        f.confirm = nullptr;
        rt().input().PushPointer({finger, PointerInput::Phase::Up, at});
    }

    Vector2 Anywhere() {
        const Vector2 size = rt().ui().screenSize();
        return {Real(0, size.x - 1), Real(0, size.y - 1)};
    }

    // A point inside a control, away from its edges.
    Vector2 Inside(const Rect& r) {
        return {r.x + r.width * Real(0.2f, 0.8f), r.y + r.height * Real(0.2f, 0.8f)};
    }

    void Tap(Vector2 at, int finger = 1) {
        Down(finger, at);
        Frames(Range(1, 4));
        Up(finger, at);
        Frames(1);
    }

    // One event, chosen at random; returns what it did, for the fault's report.
    std::string Act() {
        const std::vector<Rect> controls = Controls();
        const int roll = Range(0, 99);
        const bool any = !controls.empty();
        if (roll < 45 && any) return TapControl(Inside(AnyOf(controls)));
        if (roll < 55 && any) return DoubleTap(Inside(AnyOf(controls)), Range(0, 20));
        if (roll < 65) return TapAnywhere(Anywhere());
        if (roll < 75) return Drag(any && Range(0, 1) ? Inside(AnyOf(controls)) : Anywhere());
        if (roll < 80) {
            const Vector2 resting = Anywhere();  // drawn in this order on every compiler
            return TwoFingers(resting, Anywhere());
        }
        if (roll < 90) return PressKey();
        return Wait(Range(10, 300));
    }

    const Rect& AnyOf(const std::vector<Rect>& controls) {
        return controls[static_cast<std::size_t>(Range(0, static_cast<int>(controls.size()) - 1))];
    }

    static std::string Describe(const char* what, Vector2 at) {
        char text[80];
        std::snprintf(text, sizeof text, "%s at %.0f,%.0f", what, at.x, at.y);
        return text;
    }

    std::string TapControl(Vector2 at) {
        Tap(at);
        Frames(Range(1, 20));
        return Describe("tap on a control", at);
    }

    // The second tap comes `gap` frames after the first one's release (0: in the same frame).
    std::string DoubleTap(Vector2 at, int gap) {
        Down(1, at);
        Frames(1);
        Up(1, at);
        Frames(gap);
        Tap(at);
        Frames(Range(1, 20));
        return Describe("double tap", at) + ", " + std::to_string(gap) + " frames apart";
    }

    std::string TapAnywhere(Vector2 at) {
        Tap(at);
        Frames(Range(1, 10));
        return Describe("tap anywhere", at);
    }

    std::string Drag(Vector2 at) {
        const Vector2 from = at;
        Down(1, at);
        for (int i = Range(2, 12); i > 0; --i) {
            at = at + Vector2{Real(-60, 60), Real(-60, 60)};
            rt().input().PushPointer({1, PointerInput::Phase::Move, at});
            Frames(Range(1, 3));
        }
        Up(1, at);
        Frames(1);
        return Describe("drag from", from) + Describe(" to", at);
    }

    // One finger rests (a thumb on a steering button) while the other slides (on the stick).
    std::string TwoFingers(Vector2 a, Vector2 b) {
        Down(1, a);
        Frames(1);
        Down(2, b);
        for (int i = Range(2, 40); i > 0; --i) {
            rt().input().PushPointer({2, PointerInput::Phase::Move, b + Vector2{Real(-80, 80), 0}});
            Frames(1);
        }
        Up(1, a);
        Frames(1);
        Up(2, b);
        Frames(1);
        return Describe("two fingers", a) + Describe(" and", b);
    }

    // A keyboard key by its place, as the window reports it: whatever the bindings make of it.
    std::string PressKey() {
        namespace K = KeyCodes;
        static constexpr KeyCode kKeys[] = {K::Escape, K::Left, K::Right, K::Up, K::Down,
                                            K::A,      K::D,    K::W,     K::S,  K::Space,
                                            K::Return, K::P,    K::F11};
        const KeyCode key = kKeys[Range(0, static_cast<int>(std::size(kKeys)) - 1)];
        const int hold = key == K::Escape ? 1 : Range(1, 60);
        rt().input().SetPhysicalKey(key, true);
        Frames(hold);
        rt().input().SetPhysicalKey(key, false);
        Frames(Range(1, 10));
        return "key " + rt().input().KeyName(key) + " held " + std::to_string(hold) + " frames";
    }

    std::string Wait(int frames) {
        Frames(frames);
        return "wait " + std::to_string(frames) + " frames";
    }

    // The game as a new player starts it: a program of its own on an empty store, at its first
    // scene (each install its own seed), so the shop has everything to sell again.
    void Install() {
        game_.reset();
        game_ = std::make_unique<test::HeadlessGame<>>(seed_ + 1000003 * installs_, Options());
        ++installs_;
        for (auto& w : watched_) w = nullptr;
        for (double& t : seenSince_) t = -1;
        for (Finger& f : fingers_) f = Finger{};
        runScene_ = countedRun_ = false;
        errorsSeen_ = 0;
        rt().StartScene(0);
    }

    void FreshInstall() {
        Install();
        history_.push_back("a fresh install");
    }

    // ------------------------------------------------------------------ checking

    void Fault(const std::string& what) {
        if (fault_.empty()) fault_ = what;
    }

    void Check(const Saved& before, double eventSeconds) {
        const Saved after = Read();
        const GarageValues* garage = GarageValues::Instance(rt());
        if (after.coins < 0) Fault("the balance went negative: " + std::to_string(after.coins));

        // What was bought, what it cost, and the taps that bought it.
        int bought[kKinds] = {};
        long long cost = 0;
        for (int n = 0; n < kCars && garage; ++n) {
            const bool firstRunCar = n == 0 && !before.firstRun && after.firstRun;
            if (before.car[n] != SavedKeys::kYes3 && after.car[n] == SavedKeys::kYes3 &&
                !firstRunCar) {
                ++bought[kCar];
                cost += garage->carPrices[static_cast<std::size_t>(n)];
            }
            const std::pair<const int*, const int*> steps[] = {{before.health, after.health},
                                                               {before.damage, after.damage}};
            const std::vector<int>* prices[] = {&garage->healthPrice, &garage->damagePrice};
            for (int k = 0; k < 2; ++k) {
                const int from = steps[k].first[n], to = steps[k].second[n];
                if (to < from) Fault("car " + std::to_string(n) + " lost a " + kKindNames[k + 1]);
                for (int s = from; s < to; ++s) {
                    ++bought[k + 1];
                    if (s >= 0 && s < static_cast<int>(prices[k]->size()))
                        cost += (*prices[k])[static_cast<std::size_t>(s)];
                    else
                        Fault("car " + std::to_string(n) + " got a " + kKindNames[k + 1] +
                              " past the garage's list");
                }
            }
        }
        for (int k = 0; k < kKinds; ++k) {
            purchases_[k] += bought[k];
            if (bought[k] > clicks_[k])
                Fault(std::to_string(bought[k]) + " " + kKindNames[k] + " bought with " +
                      std::to_string(clicks_[k]) +
                      " taps that began on its button while it was shown");
        }

        // Every coin accounted for; a run's coins and bosses pay as they like, but only up.
        const long long change = static_cast<long long>(after.coins) - before.coins;
        const bool inRun = rt().scenes().activeSceneName() == "Level" || runScene_;
        runScene_ = rt().scenes().activeSceneName() == "Level";
        long long earned = kRewardCoins * static_cast<long long>(after.rewards - before.rewards);
        if (!before.firstRun && after.firstRun && garage) earned += garage->startingScore;
        // Each pack confirmed may or may not have paid: any of them, none, or all.
        bool explained = false;
        const std::size_t packs = std::min<std::size_t>(packCredits_.size(), 8);
        for (unsigned mask = 0; mask < (1u << packs) && !explained; ++mask) {
            long long paid = earned;
            for (std::size_t i = 0; i < packs; ++i)
                if (mask & (1u << i)) paid += packCredits_[i];
            explained = inRun && cost == 0 ? change >= paid : change == paid - cost;
        }
        const bool saturated = after.coins == std::numeric_limits<int>::max();
        if (!explained && !saturated)
            Fault("the balance changed by " + std::to_string(change) + (inRun ? " in a run" : "") +
                  " where purchases cost " + std::to_string(cost) +
                  ", rewards and the first start gave " + std::to_string(earned) + " and " +
                  std::to_string(packCredits_.size()) + " packs were confirmed");

        // A way out of every screen.
        if (Controls().empty()) {
            noWayOut_ += eventSeconds;
            if (noWayOut_ > kWayOutSeconds)
                Fault("nothing to press on " + Screen() + " for " + std::to_string(noWayOut_) +
                      " s");
        } else {
            noWayOut_ = 0;
        }

        const std::vector<std::string> errors = game_->ErrorLines();
        if (errors.size() > errorsSeen_) Fault("the log says: " + errors[errorsSeen_]);
        errorsSeen_ = errors.size();
        if (rt().scenes().activeSceneName() == "Level" && !countedRun_) ++runs_;
        countedRun_ = rt().scenes().activeSceneName() == "Level";
    }

    void Report(long events, double seconds) {
        std::printf("{\"events\": %ld, \"seed\": %llu, \"frames\": %llu, \"seconds\": %.1f, ",
                    events, static_cast<unsigned long long>(seed_),
                    static_cast<unsigned long long>(frames_), seconds);
        std::printf("\"bought\": {\"cars\": %ld, \"health\": %ld, \"damage\": %ld}, ",
                    purchases_[kCar], purchases_[kHealth], purchases_[kDamage]);
        std::printf("\"runs\": %ld, \"installs\": %ld, \"screens\": {", runs_, installs_);
        bool first = true;
        for (const auto& [screen, n] : screens_) {
            std::printf("%s\"%s\": %ld", first ? "" : ", ", screen.c_str(), n);
            first = false;
        }
        std::printf("}, \"faults\": %d}\n", fault_.empty() ? 0 : 1);
        if (fault_.empty()) return;
        std::fprintf(stderr, "lanefire_monkey: seed %llu, event %ld: %s\nthe last events:\n",
                     static_cast<unsigned long long>(seed_), events - 1, fault_.c_str());
        for (const std::string& h : history_) std::fprintf(stderr, "  %s\n", h.c_str());
    }

    struct Finger {
        int kind = -1;            // the buy button it came down on, once seen long enough
        Ref<GameObject> confirm;  // the coin pack's confirm button it came down on
        int packCoins = 0;
        Vector2 at;
    };

    std::uint64_t seed_;
    std::unique_ptr<test::HeadlessGame<>> game_;
    XoshiroRandom rng_;
    std::uint64_t frames_ = 0;
    Ref<GameObject> watched_[kKinds];
    double seenSince_[kKinds] = {-1, -1, -1};
    Finger fingers_[3];
    std::array<int, kKinds> clicks_{};
    std::vector<int> packCredits_;  // coin packs confirmed by taps in this event, which may pay
    long purchases_[kKinds] = {};
    double noWayOut_ = 0;
    std::size_t errorsSeen_ = 0;
    bool runScene_ = false;
    bool countedRun_ = false;
    long runs_ = 0;
    long installs_ = 0;
    std::map<std::string, long> screens_;
    std::deque<std::string> history_;
    std::string fault_;
};

long LongArg(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == name) return std::strtol(argv[i + 1], nullptr, 10);
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    const long events = LongArg(argc, argv, "--events", 10000);
    const long seed = LongArg(argc, argv, "--seed", 1);
    if (events < 1 || seed < 0) {
        std::fprintf(stderr, "usage: lanefire_monkey [--events N] [--seed S]\n");
        return 2;
    }
    try {
        Monkey monkey(static_cast<std::uint64_t>(seed));
        return monkey.Run(events);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lanefire_monkey: %s\n", e.what());
        return 2;
    }
}
