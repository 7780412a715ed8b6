#pragma once
// Files of the game's own in the player's data folder, beside the preference store: the FREE
// RIDE ghost. Each is read and written whole; a write replaces the file at once (written beside
// it, then renamed over it), so that a crash leaves the old file or the new one. Names are
// plain file names. Runs without a data folder (tests, replays, the browser) keep them in
// memory for the run.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lf {

class GameFiles {
  public:
    virtual ~GameFiles() = default;
    // False when there is no such file or it cannot be read (out is then empty).
    virtual bool Read(std::string_view name, std::vector<std::uint8_t>& out) = 0;
    // False (after saying why in the log) when it cannot be written.
    virtual bool Write(std::string_view name, std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace lf
