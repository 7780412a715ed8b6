#pragma once
// The game test engine with the shipped content registered, and a few helpers to look into
// templates and the running level.

#include <string_view>
#include <vector>

#include "../support/game_test.h"
#include "content/content.h"
#include "platform/physics.h"
#include "platform/scene.h"  // game_test.h uses the scene manager

namespace lf::test {

class ContentTest : public GameTest {
  protected:
    ContentTest() { content::RegisterContent(engine()); }

    // A copy of a template in an otherwise empty scene.
    GameObject& Spawn(std::string_view name, Vector3 at = {}) {
        GameObject* made = nullptr;
        Scene([&](Engine& e) {
            const Prefab* p = e.resources().LoadPrefab(name);
            if (p) made = &e.Instantiate(*p, at, Quaternion::identity());
        });
        EXPECT_NE(made, nullptr) << name;
        return *made;
    }

    template <class T>
    static std::vector<T*> All(const GameObject& root) {
        std::vector<T*> out;
        root.GetComponentsInChildren<T>(out, true);
        return out;
    }
};

inline bool InMask(int layer, std::uint32_t mask) {
    return (mask >> layer) & 1u;
}
inline constexpr std::uint32_t kAimMask = 513;    // the player's aim line
inline constexpr std::uint32_t kEnemyMask = 257;  // bandit and boss rays

}  // namespace lf::test
