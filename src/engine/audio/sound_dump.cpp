// lanefire_sounds DIR: writes every synthesised clip to DIR as a WAV file, to listen to them
// (or look at them with sox) outside the game. Not part of the game's build by default.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/clip_library.h"

namespace {

// Writes the low byte first, as WAV requires, using shifts so the host's own byte order doesn't
// matter: 0x1234 goes out as 34 12.
void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Every size in the header comes from the sample count up front, so the file is written in one
// pass without seeking back. If the open fails, the writes do nothing and the result is false.
bool WriteWav(const lf::AudioClip& clip, const std::filesystem::path& path) {
    std::ofstream out(path, std::ios::binary);
    const auto samples = clip.samples();
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.frequency());
    out.write("RIFF", 4);
    // Counts the bytes after this field: 4 for "WAVE", 24 for the format chunk and 8 for the data
    // chunk's header, plus the samples.
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    // Bytes per second: 88200 for mono at 44100 Hz.
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (std::int16_t s : samples) Put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lanefire_sounds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error code this reports failure instead of throwing, and a directory that already
    // exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "lanefire_sounds: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The first clip that cannot be written ends the run; files already written stay in place.
    for (const auto& clip : lf::SynthesizeAllClips()) {
        const std::filesystem::path path = dir / (clip->name() + ".wav");
        if (!WriteWav(*clip, path)) {
            std::fprintf(stderr, "lanefire_sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%-14s %7.3f s  %s\n", clip->name().c_str(), clip->length(), path.c_str());
    }
    return 0;
}
