#pragma once
// Lowers the music while its object shows (an end panel with its sting) and brings it back when
// the object goes. The fall and rise run on real time: the game stands still under the panels.

#include "platform/object.h"

namespace lf {

class AudioSource;

class MusicDuck : public Component {
  public:
    float share = 0.3f;  // of the music's own volume while ducked
    float fadeSeconds = 0.4f;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    Ref<AudioSource> music_;
    float full_ = 1;   // the music's volume before it ducked
    float level_ = 1;  // the share heard right now
};

}  // namespace lf
