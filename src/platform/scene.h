#pragma once
// Scenes: a build list of named scene builders. Loading replaces the scene at the end of the
// frame (at once) or a few frames later (in the background); objects marked to survive scene
// changes stay.

#include <functional>
#include <string>
#include <string_view>

namespace lf {

class Engine;
class GameObject;

class SceneManager {
  public:
    using Builder = std::function<void(Engine&)>;
    virtual ~SceneManager() = default;

    // Appends a scene to the build list; its index is its position in the list.
    virtual int AddToBuild(std::string name, Builder build) = 0;
    virtual int sceneCountInBuild() const = 0;
    // Index of a scene by name, or -1.
    virtual int BuildIndexOf(std::string_view name) const = 0;

    // Replaces the active scene at the end of this frame. Unknown names and indices are logged
    // and ignored. Returns whether the scene exists.
    virtual bool LoadScene(std::string_view name) = 0;
    virtual bool LoadScene(int buildIndex) = 0;
    // Replaces the active scene a few frames from now.
    virtual bool LoadSceneAsync(std::string_view name) = 0;
    virtual bool LoadSceneAsync(int buildIndex) = 0;

    virtual const std::string& activeSceneName() const = 0;
    virtual int activeSceneIndex() const = 0;
    // The scene load under way, if any (its target's name), for loading screens and tests.
    virtual bool loadPending() const = 0;

    // The object (a root object) and everything under it survive scene changes.
    virtual void DontDestroyOnLoad(GameObject& root) = 0;
};

}  // namespace lf
