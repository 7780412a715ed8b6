#pragma once
// A list of scenes to choose from: each entry shows its stored record and loads its scene by
// name in the background.

#include <string>
#include <vector>

#include "platform/object.h"

namespace lf {

class Text;

class LevelSelect : public Component {
  public:
    Ref<GameObject> loading;              // shown once an entry is chosen
    std::vector<Ref<Text>> bestRecords;   // one per entry, in list order
    std::vector<std::string> levelNames;  // the scene of each entry

    void Start() override;
    void SelectLevel(int id);
};

}  // namespace lf
