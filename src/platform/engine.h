#pragma once
// The engine as components see it: the services and the object operations. The runtime hands
// it to every component (Component::engine()), and what the engine keeps for the game (its
// services, its objects, the scene-wide instances of SceneInstance) is each engine's own. One
// process shares these between its engines, on purpose:
// - the handle table (platform/object.h): a handle is checked without an engine, so a slot
//   names one object in the whole process (the engine's record of it lives in the object);
// - the recycler's pools, which objects, components, routines and Bullet's blocks come from
//   (one thread, one heap);
// - the type numbers of detail::TypeNumber below, a property of the types;
// - the decimal separator (platform/format.h), the process's locale's, read once at start-up;
// - the ids of clips and render assets, unique in the process so that none can be mistaken;
// - the music tracks still to be made, which fill clips the engines share;
// - the sound device (SDL_mixer has one mixer), and the seed sequence of particle effects,
//   which only their look depends on.

#include <cstddef>
#include <string_view>

#include "platform/math.h"
#include "platform/object.h"

namespace lf {

class Analytics;
class App;
class Audio;
class Graphics;
class Haptics;
class Input;
class Log;
class Physics;
class Prefs;
class Random;
class Resources;
class SceneManager;
class Screen;
class Stats;
class Texts;
class Time;
class Ui;
class VendorAds;
class SecondNetwork;
struct Prefab;
class GameFiles;

namespace detail {
// A small number of its own for each type asked about, handed out on first use. The numbers are
// the process's (a type has the same one in every engine); what they index is each engine's own.
std::size_t NextTypeNumber();
template <class T>
std::size_t TypeNumber() {
    static const std::size_t number = NextTypeNumber();
    return number;
}
}  // namespace detail

class Engine {
  public:
    virtual ~Engine() = default;

    virtual Time& time() = 0;
    virtual SceneManager& scenes() = 0;
    virtual Resources& resources() = 0;
    virtual Prefs& prefs() = 0;
    // Files of the game's own in the data folder (platform/files.h).
    virtual GameFiles& files() = 0;
    virtual Analytics& analytics() = 0;
    virtual App& app() = 0;
    virtual Log& log() = 0;
    virtual Random& random() = 0;
    virtual Input& input() = 0;
    // Vibration: the phone's motor or a game controller's rumble (platform/haptics.h).
    virtual Haptics& haptics() = 0;
    virtual Physics& physics() = 0;
    virtual Audio& audio() = 0;
    virtual Graphics& graphics() = 0;
    virtual Ui& ui() = 0;
    // The texts a player reads, in the player's language (platform/texts.h).
    virtual Texts& texts() = 0;
    // The window: full screen or not (platform/screen.h).
    virtual Screen& screen() = 0;
    // The two ad services (platform/ads.h).
    virtual VendorAds& vendorAds() = 0;
    virtual SecondNetwork& secondNetwork() = 0;
    // Figures of the run for the headless summary.
    virtual Stats& stats() = 0;
    // No window, no GL, no audio device; every game system still runs.
    virtual bool headless() const = 0;
    // Whether the app is in the background now: its window lost the focus or was minimised, a
    // phone switched to another app. Components hear each change in OnAppBackground.
    virtual bool inBackground() const = 0;

    // A new empty object in the active scene (under parent when given). Inside a scene build or
    // a template's builder its creation callbacks wait until the whole hierarchy exists;
    // otherwise they run as components are added.
    virtual GameObject& CreateObject(std::string_view name, Transform* parent = nullptr) = 0;
    // A copy of a template named "<template>(Clone)", placed at the builder's own pose.
    virtual GameObject& Instantiate(const Prefab& prefab, Transform* parent = nullptr) = 0;
    // A copy placed at a world position and rotation.
    virtual GameObject& Instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation,
                                    Transform* parent = nullptr) = 0;

    // Destroy at the end of the frame (the object with everything under it).
    virtual void Destroy(GameObject& object) = 0;
    virtual void Destroy(Component& component) = 0;
    // For the rare case that cannot wait for the end of the frame.
    virtual void DestroyImmediate(GameObject& object) = 0;

    // Active objects only, first in creation order.
    virtual GameObject* Find(std::string_view name) = 0;
    virtual GameObject* FindWithTag(std::string_view tag) = 0;
    template <class T>
    T* FindObjectOfType() {
        Component* c = FindComponent(
            [](const Component* each) { return dynamic_cast<const T*>(each) != nullptr; });
        return c ? dynamic_cast<T*>(c) : nullptr;
    }
    // The scene-wide single component of type T: this engine's cached one while it lives,
    // otherwise the first one found by type among active objects (and cached again).
    template <class T>
    T* SceneInstance() {
        Ref<Component>& cache = InstanceCache(detail::TypeNumber<T>());
        if (Component* c = cache.get()) return static_cast<T*>(c);
        T* found = FindObjectOfType<T>();
        cache = found;
        return found;
    }
    // The same cache without the search: a component that is the engine's one of its kind
    // (a manager kept across scenes) says so itself, and is found at once, or nothing is.
    template <class T>
    T* CachedInstance() {
        return static_cast<T*>(InstanceCache(detail::TypeNumber<T>()).get());
    }
    template <class T>
    void SetCachedInstance(T* instance) {
        InstanceCache(detail::TypeNumber<T>()) = instance;
    }

  protected:
    // The first enabled-or-not component on an active object that matches, in creation order.
    virtual Component* FindComponent(bool (*match)(const Component*)) = 0;
    // This engine's cached handle for a type number (SceneInstance).
    virtual Ref<Component>& InstanceCache(std::size_t type) = 0;
};

template <class T>
T* SceneInstance(Engine& engine) {
    return engine.SceneInstance<T>();
}

// Free-function spellings used throughout the game code.
inline void Destroy(GameObject& o) {
    o.engine().Destroy(o);
}
inline void Destroy(Component& c) {
    c.engine().Destroy(c);
}

}  // namespace lf
