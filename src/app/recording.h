#pragma once
// Recordings as the program makes and plays them (--record, --replay, and the last three runs
// a windowed game keeps in the data folder): what a run starts from (the seed, the command line
// that matters, the interface's size and every value of the preference store) and how it ends
// (its frames, the bodies' hash and the summary), as the JSON of the tape's start and end
// records (engine/replay/tape.h).

#include <filesystem>
#include <optional>
#include <string>

#include "app/options.h"
#include "engine/prefs/memory_prefs.h"

namespace lf {
class Runtime;
class TapeWriter;
}  // namespace lf

namespace lf::app {

struct RecordedRun {
    Options options;    // the seed and the options a run depends on (app/options.h)
    MemoryPrefs prefs;  // the store as the first scene found it
    int screenWidth = 0, screenHeight = 0;  // the interface's size then, in pixels
    // What the window offered the settings: key bindings (a keyboard), the full-screen switch.
    bool keyboard = false;
    bool canFullScreen = false, fullScreen = false;
};

// The start record's run: from the command line, a copy of the store and the interface's size.
std::string RunJson(const Options& options, const MemoryPrefs& prefs, const RecordedRun& window);
// Reads it back; false, with what is wrong, when it does not hold a run.
bool ReadRunJson(const std::string& json, RecordedRun& out, std::string* error);

// Starts recording a run on `tape` (given its files first), as its first scene is about to be
// built: the start record, from the options, a copy of the store and the interface's size as
// they are now, then a recorder among the runtime's subsystems that writes every frame.
void BeginRecording(Runtime& runtime, TapeWriter& tape, const Options& options,
                    const MemoryPrefs& store);

// The end record of a run that has just ended.
std::string EndJson(Runtime& runtime);
// Empty when the replay in `runtime` ended as the recording did; else what differs, in words.
std::string CompareEnd(const std::string& recordedEndJson, Runtime& runtime);

// The recordings a windowed game keeps of its last three runs: recordings/run-1.lfrec (the
// latest) to run-3.lfrec in the data folder. Moves the older ones along (the oldest goes) and
// returns the file for this run; empty, with the reason, when the folder cannot be written.
std::filesystem::path NextRecentRecording(const std::filesystem::path& dataDir, std::string* error);
constexpr int kRecentRecordings = 3;

// A copy of a recording as recordings/kept-N.lfrec (the first free N), which no run replaces;
// its path, or nothing with the reason.
std::optional<std::string> KeepCopy(const std::filesystem::path& recording, std::string* error);

}  // namespace lf::app
