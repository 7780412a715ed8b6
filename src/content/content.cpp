// Registers the templates and the scenes of the game.
#include "content/content.h"

#include <string>

#include "content/gallery.h"
#include "content/garage_scene.h"
#include "content/level_scene.h"
#include "content/music_player.h"
#include "content/names.h"
#include "content/road_templates.h"
#include "content/scene_list.h"
#include "content/showroom.h"
#include "content/startup_scene.h"
#include "content/vehicle_templates.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace lf::content {

// A scene's index is its place in these AddToBuild calls, so a new scene goes at the end to leave
// the existing ones where they are. The templates are registered ahead of any scene.
void RegisterContent(Engine& engine, const ContentOptions& options) {
    Resources& res = engine.resources();
    RegisterVehicleTemplates(res);
    RegisterRoadTemplates(res);
    RegisterMusicTemplates(res);
    SceneManager& scenes = engine.scenes();
    // The builder holds its own copy of the startup options, since options is a reference,
    // possibly to the default temporary, that is gone once the caller's statement ends.
    scenes.AddToBuild(std::string(kStartupScene),
                      [startup = options.startup](Engine& e) { BuildStartupScene(e, startup); });
    scenes.AddToBuild(std::string(kGarageScene),
                      [options](Engine& e) { BuildGarageScene(e, options); });
    scenes.AddToBuild(std::string(kLevelScene), BuildLevelScene);
    scenes.AddToBuild(std::string(kGallerySceneName), BuildGalleryScene);
    scenes.AddToBuild(kShowroomScene, BuildShowroomScene);
    scenes.AddToBuild(std::string(kSceneListScene), BuildSceneList);
}

}  // namespace lf::content
