#pragma once
// The music player: plays its clips one after another and keeps in the store which clip comes
// next, so every player that starts, in any scene and after a restart, goes on with the next
// track of the rotation. It checks every rendered frame, so the rotation goes on while the game
// is paused.

#include <vector>

#include "platform/object.h"

namespace lf {

class AudioClip;
class AudioSource;

class Music : public Component {
  public:
    std::vector<AudioClip*> clips;
    Ref<AudioSource> source;
    int curClip = 0;

    void Start() override;
    void Update() override;

  private:
    void PlayNext();
};

}  // namespace lf
