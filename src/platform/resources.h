#pragma once
// Named assets by type: object templates, textures, clips, data assets. Asking for a name under
// the wrong type returns nothing. Files come from the shipped resource folder only; names never
// become paths outside it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/data.h"

namespace lf {

class GameObject;

// An object template: a named builder that fills the root object of each copy. Its name (with
// "(Clone)" appended) names every copy.
struct Prefab {
    std::string name;
    std::function<void(GameObject& root)> build;
};

class Resources {
  public:
    virtual ~Resources() = default;

    template <class T>
    void Register(std::string name, std::shared_ptr<T> asset) {
        RegisterAny(std::move(name), typeid(T), std::shared_ptr<void>(std::move(asset)));
    }
    template <class T>
    T* Load(std::string_view name) const {
        return static_cast<T*>(LoadAny(name, typeid(T)));
    }
    // Registers a template under its name.
    void RegisterPrefab(std::string name, std::function<void(GameObject&)> build) {
        auto p = std::make_shared<Prefab>(Prefab{name, std::move(build)});
        Register<Prefab>(std::move(name), std::move(p));
    }
    const Prefab* LoadPrefab(std::string_view name) const { return Load<Prefab>(name); }

    // Reads a file of the resource folder. Returns nothing (and sets *error) when the name is
    // unsafe or the file is missing.
    virtual std::optional<std::string> ReadText(std::string_view fileName,
                                                std::string* error = nullptr) const = 0;
    // Parses a JSON file of the resource folder; *error says what and where on failure.
    virtual std::optional<DataValue> ReadData(std::string_view fileName,
                                              std::string* error = nullptr) const = 0;

  protected:
    virtual void RegisterAny(std::string name, std::type_index type,
                             std::shared_ptr<void> asset) = 0;
    virtual void* LoadAny(std::string_view name, std::type_index type) const = 0;
};

}  // namespace lf
