/*
 * Remembers the music's volume, lowers it a step per frame and puts it back on disable; without a
 * Music player and its source it does nothing.
 */
#include "game/menus/music_duck.h"

#include <algorithm>

#include "game/menus/music.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/time.h"

namespace lf {

void MusicDuck::OnEnable() {
    Music* player = engine().FindObjectOfType<Music>();
    AudioSource* source = player ? player->source.get() : nullptr;
    music_ = source;
    if (!source) return;
    full_ = source->volume();
    level_ = 1;
}

void MusicDuck::Update() {
    AudioSource* source = music_.get();
    if (!source || level_ <= share) return;
    // With the defaults and a 0.02 s frame: 0.7 * 0.02 / 0.4 = 0.035, so 1 falls to 0.3 in 0.4 s.
    const float step = (1 - share) * engine().time().unscaledDeltaTime() / fadeSeconds;
    level_ = std::max(share, level_ - step);
    source->setVolume(full_ * level_);
}

void MusicDuck::OnDisable() {
    if (AudioSource* source = music_.get()) source->setVolume(full_);
    music_.reset();
}

}  // namespace lf
