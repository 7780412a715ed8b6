/*
 * Plays a level frame by frame, by bot or from a tape, and reduces it to a list of short hashes.
 * Play settles the seed and the store, starts the level, hashes the bodies at each checkpoint, and
 * hashes the statistics and the summary after the last frame. Failures on the way are gathered in
 * problems and do not stop the run. Line then joins the entries into the text that is compared.
 */
#include "golden/golden_run.h"

#include <cstdio>
#include <memory>

#include "app/options.h"
#include "app/recording.h"
#include "app/run_hash.h"
#include "engine/replay/tape.h"
#include "game/menus/pause_menu.h"
#include "game/run/score_manager.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "scenario/bot_run.h"
#include "support/headless_game.h"

namespace lf::golden {

namespace {

// Writes what is hashed as text when a trace was asked for.
class Trace {
  public:
    explicit Trace(std::ostream* out) : out_(out) {}
    template <class... Args>
    void Line(const char* format, Args... args) {
        if (!out_) return;
        // A longer line is cut to 255 characters, which shortens the trace but leaves the hashes
        // alone; Text has no such limit.
        char buf[256];
        std::snprintf(buf, sizeof buf, format, args...);
        *out_ << buf << '\n';
    }
    void Text(std::string_view text) {
        if (out_) *out_ << text << '\n';
    }
    bool on() const { return out_ != nullptr; }

  private:
    std::ostream* out_;
};

std::string StatsHash(const Stats& stats, Trace& trace) {
    app::Fnv h;
    for (const auto& [key, value] : stats.values()) {
        h.Text(key);
        if (const auto* d = std::get_if<double>(&value)) {
            h.Double(*d);
            // %a writes the double in hexadecimal without rounding, so values that differ in their
            // last bit also differ in the trace.
            trace.Line("%s %a", key.c_str(), *d);
        } else {
            h.Text(std::get<std::string>(value));
            trace.Text(key + " \"" + std::get<std::string>(value) + "\"");
        }
    }
    return h.Hex();
}

// An ended run (won or lost) is retried from its panel once the game has frozen, as a player
// would, so that every checkpoint falls in play.
bool RetryWhenOver(Runtime& rt) {
    ScoreManager* score = rt.FindObjectOfType<ScoreManager>();
    // A finished run whose clock still moves is left for a later frame, when the time scale has
    // reached zero.
    if (!score || !score->fin || rt.time().timeScale() > 0) return false;
    rt.FindObjectOfType<PauseMenu>()->Retry();
    return true;
}

// Statistics accumulate over runs while the pools are built anew for each, so recycling shows
// as one run spawning more of a pool than the largest that pool ever grew.
bool RecycledSince(const Stats& now, const Stats& runStart) {
    for (const auto& [key, value] : now.values()) {
        if (key.rfind("spawned.", 0) != 0) continue;
        // With "spawned.X" at 14 now and 5 at the run's start, this run spawned 9; if "pool_max.X"
        // is 7, some were reused. A pool without a recorded maximum gets 1e9 and so does not count
        // as recycled.
        const double spawned = std::get<double>(value) - runStart.Number(key);
        if (spawned > now.Number("pool_max." + key.substr(8), 1e9)) return true;
    }
    return false;
}

}  // namespace

Recording Play(BanditParams::Maps map, std::uint64_t seed, int checkpoints,
               const PlayOptions& options) {
    Trace trace(options.trace);
    Recording r;
    app::RecordedRun recorded;
    if (options.replay) {
        std::string error;
        if (!app::ReadRunJson(options.replay->runJson(), recorded, &error))
            r.problems.push_back("the recording: " + error);
        // The caller's seed gives way to the recorded one, and this must happen before the game
        // below is built from it.
        seed = recorded.options.seed;
    }
    test::HeadlessOptions harness = test::BotRun();
    harness.playBack = options.replay;
    test::HeadlessGame<> run(seed, harness);
    if (options.replay) {
        // No level is chosen for a replay: Play begins a recording after storing CurrentLevel, so
        // the level comes back with the store.
        recorded.prefs.ForEach(
            [&](std::string_view key, const MemoryPrefs::Value& v) { run.prefs.Set(key, v); });
    } else {
        const int level = test::FirstLevelOn(BanditParams::Instante(run.rt()), map);
        if (level < 0)
            r.problems.push_back(std::string("no level on ") + BanditParams::MapName(map));
        run.prefs.SetInt("CurrentLevel", level);
    }
    TapeWriter tape;
    if (!options.recordTo.empty()) {
        std::string error;
        if (!tape.AddFile(options.recordTo, &error)) r.problems.push_back(error);
        app::Options o;
        o.seed = seed;
        o.headless = true;
        o.autoplay = true;
        o.scene = "Level";
        // Begun after the store is filled and before the scene starts, so that a replay sets out
        // from the same state.
        app::BeginRecording(run.rt(), tape, o, run.prefs);
    }
    if (!run.rt().StartScene("Level")) r.problems.push_back("the level did not start");
    Stats runStart = run.rt().stats();
    for (int frame = 1; frame <= checkpoints * kCheckpointFrames; ++frame) {
        run.Frames();
        if (RetryWhenOver(run.rt())) {
            r.recycled |= RecycledSince(run.rt().stats(), runStart);
            // The baseline moves only after the ended run has been compared with the old one.
            runStart = run.rt().stats();
            ++r.runs;
            trace.Line("retry at frame %d", frame);
        }
        if (frame % kCheckpointFrames != 0) continue;
        trace.Line("frame %d", frame);
        std::string bodies;
        const std::string hash = app::BodiesHash(run.rt(), trace.on() ? &bodies : nullptr);
        // The last character is dropped because Text ends the line itself; the empty case is
        // separate, as size() - 1 would wrap round.
        if (trace.on()) trace.Text(bodies.substr(0, bodies.empty() ? 0 : bodies.size() - 1));
        r.entries.push_back(std::to_string(frame) + ":" + hash);
    }
    // The run still in play at the last frame has not been through the check in the loop.
    r.recycled |= RecycledSince(run.rt().stats(), runStart);
    trace.Text("stats");
    r.entries.push_back("stats:" + StatsHash(run.rt().stats(), trace));
    r.summary = app::ReproducibleSummary(run.rt());
    trace.Text("summary " + r.summary);
    app::Fnv summary;
    summary.Text(r.summary);
    // The hash keeps this entry a single word in the line, while the readable summary stays in
    // r.summary.
    r.entries.push_back("summary:" + summary.Hex());
    r.stats = run.rt().stats();
    if (tape.writing()) tape.Finish(app::EndJson(run.rt()));
    for (const std::string& line : run.ErrorLines()) r.problems.push_back("logged: " + line);
    return r;
}

// Six checkpoints give eight entries. The problems are left out, so equal lines do not mean that
// both runs went without any.
std::string Line(std::string_view map, const Recording& r) {
    std::string line(map);
    for (const std::string& e : r.entries) line += " " + e;
    return line;
}

}  // namespace lf::golden
