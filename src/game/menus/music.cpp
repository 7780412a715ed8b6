#include "game/menus/music.h"

#include "game/core/saved_keys.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"

namespace lf {

void Music::Start() {
    source = GetComponent<AudioSource>();
    curClip = engine().prefs().GetInt(SavedKeys::MusicClip, 0);
    // A stored index past the list (a shorter list shipped later) starts the rotation again.
    if (curClip < 0 || curClip >= static_cast<int>(clips.size())) curClip = 0;
    PlayNext();
}

void Music::Update() {
    AudioSource* s = source.get();
    if (s && s->isActiveAndEnabled() && !s->isPlaying()) PlayNext();
}

void Music::PlayNext() {
    AudioSource* s = source.get();
    if (!s || clips.empty()) return;
    s->clip = clips[static_cast<std::size_t>(curClip)];
    s->Play();
    curClip = curClip + 1 == static_cast<int>(clips.size()) ? 0 : curClip + 1;
    engine().prefs().SetInt(SavedKeys::MusicClip, curClip);
}

}  // namespace lf
