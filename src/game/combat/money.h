#pragma once
// The coin in a wreck: it shows its value above it and pays into the saved balance and the
// run's counter when the player's car drives through it; then the value text floats up.

#include "platform/object.h"

namespace lf {

class AudioSource;

class Money : public Component {
  public:
    int awardedCoins = 0;
    Ref<AudioSource> source;  // pickup sound
    Ref<GameObject> money;    // the visible coin: the first child

    void Awake() override;
    void OnTriggerEnter(Collider& other) override;

    // Lays the coin out with its value.
    void Init(int _awardedCoins);
};

}  // namespace lf
