/*
 * Builds a plain menu with one button and one record line per scene, all driven by a LevelSelect
 * on the canvas. A tap hands the button's index to SelectLevel, which makes the order of the scene
 * array the link between buttons, names and records. A hidden loading cover is built last and
 * given to the same component.
 */
#include "content/scene_list.h"

#include <array>
#include <string>
#include <string_view>

#include "content/interface_parts.h"
#include "content/level_panels.h"
#include "content/names.h"
#include "content/showroom.h"
#include "game/menus/level_select.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace lf::content {

namespace {
constexpr Color kBackdrop{0.07f, 0.08f, 0.12f, 1};
constexpr Color kEntry{0.24f, 0.34f, 0.54f, 1};
// A 150 high button and its 56 high record take 206 of this, leaving 14 before the next row.
constexpr float kRowHeight = 220;
}  // namespace

void BuildSceneList(Engine& e) {
    e.graphics().renderSettings().fog = false;
    e.CreateObject("Main Camera").AddComponent<Camera>();
    Transform& canvas = NewCanvas(e, "Canvas");
    GameObject& back = Stretched(e, canvas, "Backdrop");
    back.GetComponent<RectTransform>()->ignoreSafeArea = true;
    Fill(back, kBackdrop);
    GameObject& title = Pinned(e, canvas, "Title", {0.5f, 1}, {0, -80}, {1000, 120});
    Label(title, "SCENES", 90);

    auto& select = canvas.gameObject().AddComponent<LevelSelect>();
    const std::array<std::string_view, 4> scenes{kGarageScene, kLevelScene, "Gallery",
                                                 kShowroomScene};
    // The listeners hold this Ref and test it on each tap, so a tap after the component is gone
    // does nothing.
    Ref<LevelSelect> list = select;
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        const float y = -260 - kRowHeight * static_cast<float>(i);
        Button& button = AddTextButton(e, canvas, std::string(scenes[i]), scenes[i], kEntry,
                                       {0.5f, 1}, {0, y}, {820, 150});
        const int id = static_cast<int>(i);
        button.onClick.AddListener([list, id] {
            if (LevelSelect* s = list.get()) s->SelectLevel(id);
        });
        GameObject& record = Pinned(e, canvas, "Record", {0.5f, 1}, {0, y - 150}, {820, 56});
        select.bestRecords.emplace_back(&Label(record, "", 36, {0.8f, 0.84f, 0.92f, 1}));
        // Names and records are added once per pass, so entry i of both lists belongs to the
        // button that sends id i.
        select.levelNames.emplace_back(scenes[i]);
    }
    GameObject& loading = Stretched(e, canvas, "Loading");
    Fill(loading, kBackdrop);
    Label(Pinned(e, loading.transform(), "Text", {0.5f, 0.5f}, {0, 0}, {900, 140}), "LOADING...",
          80);
    loading.SetActive(false);
    select.loading = loading;
}

}  // namespace lf::content
