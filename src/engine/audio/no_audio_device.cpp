// A build without a sound device (LANEFIRE_WINDOW off): every run is headless, whose audio
// sources run on the engine's clock alone.

#include "engine/audio/audio_device.h"
#include "platform/log.h"

namespace lf {

std::unique_ptr<AudioDevice> OpenAudioDevice(int, bool, Log* log) {
    if (log) log->Warning("this build has no sound device");
    return nullptr;
}

}  // namespace lf
