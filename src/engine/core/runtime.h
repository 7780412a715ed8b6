#pragma once
// The runtime: owns the objects, runs the lifecycle and the frame loop, schedules routines and
// delayed calls, switches scenes, and holds the services and backends (subsystems).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input_delivery.h"
#include "engine/core/runtime_access.h"
#include "engine/core/subsystem.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "platform/stats.h"
#include "platform/time.h"

namespace lf {

struct RuntimeCore;
class Analytics;
class App;
class Log;
class Prefs;
class GameFiles;
class Random;
class Catalogue;

// The services a runtime is given; it does not own them unless handed unique_ptrs through
// RuntimeServices::Own.
struct RuntimeServices {
    Log* log = nullptr;
    Random* random = nullptr;
    Prefs* prefs = nullptr;
    GameFiles* files = nullptr;  // none: the runtime keeps them in memory
    Analytics* analytics = nullptr;
    App* app = nullptr;
    std::string resourceDir;  // shipped data folder (data/)
    bool headless = true;
};

class Runtime final : public Engine {
  public:
    explicit Runtime(const RuntimeServices& services);
    ~Runtime() override;
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // ---- backends ----
    // A subsystem is found by the type it was added as (the first one added of that type).
    template <class T>
    T& AddSubsystem(std::unique_ptr<T> s) {
        T& ref = *s;
        AddSubsystemImpl(std::move(s), detail::TypeNumber<T>());
        return ref;
    }
    template <class T>
    T* GetSubsystem() const {
        const std::size_t type = detail::TypeNumber<T>();
        return type < byType_.size() ? static_cast<T*>(byType_[type]) : nullptr;
    }
    // Backends that implement a platform service register it here.
    void SetPhysics(Physics* p) { physics_ = p; }
    void SetAudio(Audio* a) { audio_ = a; }
    void SetGraphics(Graphics* g) { graphics_ = g; }
    void SetUi(Ui* u) { ui_ = u; }
    // The player texts; until set, a catalogue of English alone.
    void SetTexts(Texts* t);
    // The window's screen (null: back to the headless one, which never goes full screen).
    void SetScreen(Screen* s) { screen_ = s ? s : &headlessScreen_; }
    void SetAds(VendorAds* vendor, SecondNetwork* network) {
        vendorAds_ = vendor;
        secondNetwork_ = network;
    }
    bool hasAudio() const { return audio_ != nullptr; }
    bool hasGraphics() const { return graphics_ != nullptr; }

    // While suspended (an ad covers the game, as another app would on a phone), frames run
    // only the backends: input, the interface, audio and drawing. No component callback,
    // routine or delayed call runs and game time stands still; real time goes on. Takes
    // effect from the frame's first backend hook on.
    void SetSuspended(bool on) { suspended_ = on; }
    bool suspended() const { return suspended_; }

    // The window layer reports the app going to the background and coming back. Components
    // hear it in OnAppBackground at the start of the next frame the game runs; a stay in the
    // background that began and ended in between is still heard, as a loss and a return.
    void SetAppBackground(bool inBackground);
    // How often the app has gone to the background so far.
    std::uint64_t backgroundVisits() const { return backgroundVisits_; }

    // The window layer stops the frames while nothing of the game can be seen (a minimised
    // window, a hidden browser tab, the page's turn screen over a phone held sideways) and says
    // so here; the backends hear it at once, between frames (the sound device is held, since
    // the sources' clocks stand still too). Headless runs never stop.
    void SetFramesStopped(bool stopped);
    bool framesStopped() const { return framesStopped_; }

    // ---- running ----
    // Builds the scene of the build list at once (before the first frame).
    bool StartScene(std::string_view name);
    bool StartScene(int buildIndex);
    // One frame, given the real time elapsed since the last one.
    void Tick(double realDelta);
    // Runs frames of `delta` until `frames` have run or Quit was asked.
    void RunFrames(std::uint64_t frames, double delta);
    bool quitRequested() const;

    // Benchmarks: when on, the time each subsystem spends in its fixed steps is summed up.
    void SetProfiling(bool on) { profiling_ = on; }
    // Seconds spent in T's fixed steps since profiling was switched on (0 when not added).
    template <class T>
    double FixedStepSeconds() const {
        return FixedStepSecondsOf(GetSubsystem<T>());
    }

    // Objects alive right now (for tests and benchmarks).
    std::size_t objectCount() const;
    // Grows whenever destroyed objects or components are freed: a backend that keeps raw
    // pointers to them from one frame to the next must look them up again once it has changed.
    std::uint64_t burials() const;
    // Destroys every object, survivors included (the runtime's destructor does it too).
    void Shutdown();

    // Loading of the shipped data files (for the resources service).
    const std::string& resourceDir() const { return services_.resourceDir; }

    // ---- Engine ----
    Time& time() override { return time_; }
    SceneManager& scenes() override;
    Resources& resources() override;
    Prefs& prefs() override;
    GameFiles& files() override;
    Analytics& analytics() override;
    App& app() override;
    Log& log() override;
    Random& random() override;
    Input& input() override { return input_; }
    Haptics& haptics() override { return haptics_; }
    // How the window layer hands input in (and a recorder sees it).
    InputDelivery& inputDelivery() { return inputDelivery_; }
    Physics& physics() override;
    Audio& audio() override;
    Graphics& graphics() override;
    Ui& ui() override;
    Texts& texts() override { return *texts_; }
    Screen& screen() override { return *screen_; }
    VendorAds& vendorAds() override;
    SecondNetwork& secondNetwork() override;
    Stats& stats() override { return stats_; }
    bool headless() const override { return services_.headless; }
    bool inBackground() const override { return inBackground_; }

    GameObject& CreateObject(std::string_view name, Transform* parent = nullptr) override;
    GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) override;
    GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr) override;
    void Destroy(GameObject& object) override;
    void Destroy(Component& component) override;
    void DestroyImmediate(GameObject& object) override;
    GameObject* Find(std::string_view name) override;
    GameObject* FindWithTag(std::string_view tag) override;

    // Engine-side access for backends: every object in creation order (survivors included).
    const std::vector<GameObject*>& objects() const;

  protected:
    Component* FindComponent(bool (*match)(const Component*)) override;
    Ref<Component>& InstanceCache(std::size_t type) override;

  private:
    void AddSubsystemImpl(std::unique_ptr<Subsystem> s, std::size_t type);
    double FixedStepSecondsOf(const Subsystem* s) const;
    friend struct RuntimeCore;

    RuntimeServices services_;
    std::unique_ptr<GameFiles> memoryFiles_;  // when the services bring no files
    FrameClock time_;
    Input input_;
    Haptics haptics_;
    InputDelivery inputDelivery_{*this, input_};
    Stats stats_;
    Physics* physics_ = nullptr;
    Audio* audio_ = nullptr;
    Graphics* graphics_ = nullptr;
    Ui* ui_ = nullptr;
    std::unique_ptr<Catalogue> english_;
    Texts* texts_ = nullptr;
    VendorAds* vendorAds_ = nullptr;
    SecondNetwork* secondNetwork_ = nullptr;
    bool suspended_ = false;
    Screen headlessScreen_;
    Screen* screen_ = &headlessScreen_;
    bool inBackground_ = false;
    bool backgroundHeard_ = false;  // what components last heard
    bool leftSinceHeard_ = false;   // went to the background since they last heard
    std::uint64_t backgroundVisits_ = 0;
    bool framesStopped_ = false;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;  // in the order added
    std::vector<Subsystem*> byType_;                      // by type number, null when none
    std::vector<Ref<Component>> instances_;               // SceneInstance's, by type number
    bool profiling_ = false;
    std::vector<double> fixedStepSeconds_;  // per subsystem, while profiling
    std::unique_ptr<RuntimeCore> impl_;
};

// The runtime that made an object (the engine's backends reach their runtime this way).
Runtime& RuntimeOf(const GameObject& object);

}  // namespace lf
