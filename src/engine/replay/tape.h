#pragma once
// A recording of a run (--record, --replay, and the last runs a windowed game keeps): what the
// run started from, then frame after frame the real time that passed and the input the window
// layer delivered (engine/core/input_delivery.h), then, when the run ended normally, how it
// ended. Input is kept below the game's own reading of it, so a replay gives the same run
// however the game interprets keys and fingers.
//
// The file: the line "LANEFIRE RECORDING\n", then chunks, each a 4-byte little-endian length, a
// 4-byte CRC-32 of its bytes, and the bytes. The chunks' bytes joined are one stream of records:
//   'S' <length> <JSON>   the start: {"format":1,"version":"0.1.0","run":{...the app's...}}
//   'F' <delta> <count> <events>   a frame: its real delta (float bits), then its events
//   'E' <length> <JSON>   the end: {"frames":N,...the app's...}
// Lengths and counts are LEB128 varints; floats their IEEE bits, little-endian. A run that
// stops without its end (a crash) leaves a file whose last chunk may be cut short: it plays
// back as far as its whole chunks go.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace lf {

struct TapeEvent {
    enum class Kind : std::uint8_t {
        Key = 1,         // a keyboard key by its place (KeyCode)
        Pointer = 2,     // the mouse or a finger
        Sticks = 3,      // the controllers' sticks, when they move
        Background = 4,  // the app went to the background (the focus lost) or came back
        Screen = 5,      // the interface's size in pixels
        Button = 6,      // a controller's button
    };
    Kind kind = Kind::Key;
    KeyCode key = KeyCodes::None;        // Key
    PadButton button = PadButton::None;  // Button
    bool on = false;                     // Key, Button: down; Background: in the background
    PointerInput pointer;                // Pointer
    Vector2 left, right;                 // Sticks
    int width = 0, height = 0;           // Screen
};

// The recording's format; a file of another format is refused.
inline constexpr int kTapeFormat = 1;

// Writes a recording to files (several at once: the run's own and the one a windowed game
// keeps). Records collect in a chunk sized up front, written out about once a second of
// frames and whenever it fills, so that recording allocates nothing while the game runs.
class TapeWriter {
  public:
    TapeWriter();
    ~TapeWriter();  // writes what is collected; a run without Finish has no end record
    TapeWriter(const TapeWriter&) = delete;
    TapeWriter& operator=(const TapeWriter&) = delete;

    // Adds a file to write (created or emptied). False, with the reason, when it cannot be.
    bool AddFile(const std::string& path, std::string* error);
    bool writing() const { return !files_.empty(); }

    void Start(std::string_view version, std::string_view runJson);
    void Frame(float delta, std::span<const TapeEvent> events);
    // The end record, then every file is closed.
    void Finish(std::string_view endJson);
    // Writes what is collected now (every file stays open).
    void Flush();
    std::uint64_t frames() const { return frames_; }

  private:
    void Put(std::span<const std::uint8_t> bytes);
    void PutByte(std::uint8_t b);
    void PutVarint(std::uint64_t v);
    void PutFloat(float f);
    void PutText(char tag, std::string_view text);
    void Close();

    std::vector<std::FILE*> files_;
    std::vector<std::uint8_t> chunk_;  // its capacity is the chunk's size
    std::uint64_t frames_ = 0;
    int framesInChunk_ = 0;
};

// A recording read back whole.
class Tape {
  public:
    // Reads and checks a recording. False with what is wrong, in words, when the file cannot
    // be read, is no recording, is of another format or another version of the game, or is
    // damaged.
    bool Load(const std::string& path, std::string_view gameVersion, std::string* error);
    bool Parse(std::span<const std::uint8_t> bytes, std::string_view gameVersion,
               std::string* error);

    const std::string& runJson() const { return run_; }
    // The end record; empty when the run stopped without one.
    const std::string& endJson() const { return end_; }
    // Whether the file stopped within a chunk (a run that did not end normally).
    bool cutShort() const { return cutShort_; }

    std::size_t frameCount() const { return frames_.size(); }
    float delta(std::size_t frame) const { return frames_[frame].delta; }
    std::span<const TapeEvent> events(std::size_t frame) const {
        return {events_.data() + frames_[frame].first, frames_[frame].count};
    }

  private:
    struct FrameRecord {
        float delta;
        std::uint32_t first, count;
    };
    std::string run_, end_;
    bool cutShort_ = false;
    std::vector<FrameRecord> frames_;
    std::vector<TapeEvent> events_;
};

// CRC-32 (the one of zip and PNG).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace lf
