// lanefire_alloc_run: plays the game headless with the autoplay bot from the start-up scene, as
// `lanefire --headless --autoplay` does, and counts every heap allocation of every frame: malloc
// and its family are replaced here, so operator new, Bullet, SQLite and the standard library
// are all counted. The bot plays the whole game: level after level, back to the garage between
// them; frames that load a scene are kept apart from frames of play. Analytics events go to a
// file in a temporary folder, as the program's do.
//
//   lanefire_alloc_run [--frames N] [--seed N] [--endless 1] [--trace N] [--trace-from FRAME]
//                      [--record 1] [--free-ride 1] [--lang CODE]
//
// --lang plays in one of the game's languages (as the program's --lang does), English if not
// given.
// --endless 1 asks for more bandit kills than the bot makes in a run, so the boss never comes and
// traffic keeps coming and going on one level all run long. --record 1 records the run as
// --record does (to a file in the temporary folder), with an input event delivered every frame
// as a window would; --free-ride 1 plays FREE RIDE from the start, with a ghost to drive beside
// the car (a straight path down the road).
//
// Prints, per minute of frames (3600 at 1/60 s), how many frames of play allocated, how many
// allocations they made and the most in one frame, and apart from those the level loads and
// what they allocated; then a histogram of allocations per frame of play after the first minute,
// and a JSON line with the totals. --trace N prints the call stacks of the first N allocations
// made in frames of play after the first minute (or from frame --trace-from on), to find where
// they come from.

#include <execinfo.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/recording.h"
#include "app/summary.h"
#include "engine/core/subsystem.h"
#include "engine/replay/tape.h"
#include "engine/services/analytics.h"
#include "engine/services/log.h"
#include "game/core/bandit_params.h"
#include "game/run/ghost.h"
#include "platform/files.h"
#include "support/headless_game.h"

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

std::atomic<std::uint64_t> gAllocations{0};
std::atomic<int> gTraceLeft{0};
std::atomic<std::uint64_t> gFrame{0};
thread_local bool tTracing = false;

void Trace() {
    if (gTraceLeft.load(std::memory_order_relaxed) <= 0 || tTracing) return;
    tTracing = true;
    if (gTraceLeft.fetch_sub(1) > 0) {
        char line[64];
        int n = std::snprintf(line, sizeof line, "--- allocation in frame %llu\n",
                              static_cast<unsigned long long>(gFrame.load()));
        if (n > 0) (void)!write(STDERR_FILENO, line, static_cast<std::size_t>(n));
        void* stack[32];
        int depth = backtrace(stack, 32);
        backtrace_symbols_fd(stack + 2, depth - 2, STDERR_FILENO);
    }
    tTracing = false;
}

void Count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
}

}  // namespace

extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    Count();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    Count();
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    Count();
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

namespace lf {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr std::uint64_t kMinute = 3600;

struct Options {
    std::uint64_t frames = 60 * kMinute;
    std::uint64_t seed = 1;
    int trace = 0;
    std::uint64_t traceFrom = kMinute;
    bool endless = false;
    bool record = false;
    bool freeRide = false;
    std::string language;
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        if (a == "--lang") {
            o.language = argv[++i];
            continue;
        }
        char* end = nullptr;
        unsigned long long v = std::strtoull(argv[++i], &end, 10);
        if (!end || *end) return false;
        if (a == "--frames")
            o.frames = v;
        else if (a == "--seed")
            o.seed = v;
        else if (a == "--trace")
            o.trace = static_cast<int>(v);
        else if (a == "--trace-from")
            o.traceFrom = v;
        else if (a == "--endless")
            o.endless = v != 0;
        else if (a == "--record")
            o.record = v != 0;
        else if (a == "--free-ride")
            o.freeRide = v != 0;
        else
            return false;
    }
    return o.frames > 0;
}

// Buckets of the histogram: 0, 1, 2, 3-4, 5-8, 9-16, 17-32, 33 and more.
int Bucket(std::uint32_t n) {
    if (n == 0) return 0;
    int b = 1;
    for (std::uint32_t top = 1; n > top && b < 7; top *= 2) ++b;
    return b;
}

// Tells the frames that load a scene.
class LoadWatch final : public Subsystem {
  public:
    void SceneLoaded() override { loaded = true; }
    bool loaded = false;
};

struct Minute {
    std::uint64_t framesAllocating = 0, allocations = 0, loads = 0, loadAllocations = 0;
    std::uint32_t most = 0;
};

int Run(const Options& o) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the first traced allocation
    // Analytics go to a file, as in the program: the tests' recorder keeps every event.
    char folder[] = "/tmp/lanefire_alloc_run.XXXXXX";
    if (!mkdtemp(folder)) return 1;
    MemoryLog sinkLog(LogLevel::Warning);
    Runtime* clock = nullptr;
    FileAnalytics analytics(
        folder, [&clock] { return clock ? clock->time().realSeconds() : 0.0; }, sinkLog);
    test::HeadlessOptions options;
    options.autoplay = true;
    options.logLevel = LogLevel::Warning;
    options.analytics = &analytics;
    options.language = o.language;
    test::HeadlessGame<> game(o.seed, options);
    Runtime& rt = game.rt();
    clock = &rt;
    if (o.endless) {
        // The tuning data was made here, not as a constant: it may be changed for this run.
        auto& params = const_cast<BanditParams&>(BanditParams::Instante(game.engine()));
        for (BanditParams::LevelData& row : params.levels)
            row.killForWin = BanditParams::LevelData::killForWinRange.most;
    }
    LoadWatch& watch = rt.AddSubsystem(std::make_unique<LoadWatch>());
    if (o.freeRide) {
        game.prefs.SetInt("CurrentLevel", BanditParams::Instante(game.engine()).levelCount());
        GhostPath ghost;
        ghost.Begin(0);
        for (int i = 0; i < 20000; ++i)
            ghost.Sample(i * 0.1f, {{1.5f, 0.3f, 2.0f * static_cast<float>(i)}, {}});
        rt.files().Write(kGhostFile, ghost.Encode());
    }
    TapeWriter tape;
    if (o.record) {
        std::string error;
        if (!tape.AddFile(std::string(folder) + "/run.lfrec", &error)) return 1;
        app::Options recorded;
        recorded.seed = o.seed;
        recorded.headless = true;
        recorded.autoplay = true;
        app::BeginRecording(rt, tape, recorded, game.prefs);
    }
    if (!rt.StartScene(0)) return 1;

    std::vector<std::uint32_t> late;  // allocations of each frame of play after the first minute
    late.reserve(o.frames);
    std::vector<Minute> minutes(static_cast<std::size_t>((o.frames + kMinute - 1) / kMinute));
    int traceLeft = o.trace;
    for (std::uint64_t f = 0; f < o.frames; ++f) {
        gFrame = f;
        Minute& m = minutes[f / kMinute];
        const bool tracing = f >= o.traceFrom;
        gTraceLeft = tracing ? traceLeft : 0;
        watch.loaded = false;
        const std::uint64_t before = gAllocations.load();
        if (o.record) rt.inputDelivery().Background(false);  // an event for the recording
        rt.Tick(kFrame);
        const auto n = static_cast<std::uint32_t>(gAllocations.load() - before);
        const bool load = watch.loaded;
        // What a load allocates is the load's: its stacks are marked and not counted.
        if (tracing && !load) traceLeft = std::max(0, gTraceLeft.load());
        if (tracing && load && gTraceLeft.load() != traceLeft)
            std::fprintf(stderr,
                         "--- frame %llu loaded a scene: the stacks of it above are the load's\n",
                         static_cast<unsigned long long>(f));
        if (load) {
            ++m.loads;
            m.loadAllocations += n;
            continue;
        }
        m.framesAllocating += n != 0;
        m.allocations += n;
        m.most = std::max(m.most, n);
        if (f >= kMinute) late.push_back(n);
    }
    gTraceLeft = 0;

    std::printf(
        "minute  frames_allocating  allocations  most_in_a_frame  loads  load_allocations\n");
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        const Minute& m = minutes[i];
        std::printf("%6zu  %17llu  %11llu  %15u  %5llu  %16llu\n", i + 1,
                    static_cast<unsigned long long>(m.framesAllocating),
                    static_cast<unsigned long long>(m.allocations), m.most,
                    static_cast<unsigned long long>(m.loads),
                    static_cast<unsigned long long>(m.loadAllocations));
    }

    std::array<std::uint64_t, 8> histogram{};
    std::uint64_t lateAllocating = 0, lateTotal = 0;
    for (std::uint32_t n : late) {
        ++histogram[static_cast<std::size_t>(Bucket(n))];
        lateAllocating += n != 0;
        lateTotal += n;
    }
    static const char* kBuckets[] = {"0", "1", "2", "3-4", "5-8", "9-16", "17-32", "33+"};
    std::printf("\nallocations per frame of play after the first minute (%zu frames)\n",
                late.size());
    for (std::size_t b = 0; b < histogram.size(); ++b)
        std::printf("%6s  %llu\n", kBuckets[b], static_cast<unsigned long long>(histogram[b]));

    std::uint64_t loads = 0;
    for (const Minute& m : minutes) loads += m.loads;
    std::printf(
        "{\"frames\": %llu, \"level_loads\": %llu, \"first_minute_allocations\": %llu, "
        "\"later_allocations\": %llu, \"later_frames_allocating\": %llu, "
        "\"later_allocations_per_frame\": %.6f}\n",
        static_cast<unsigned long long>(o.frames), static_cast<unsigned long long>(loads),
        static_cast<unsigned long long>(minutes.empty() ? 0 : minutes[0].allocations),
        static_cast<unsigned long long>(lateTotal), static_cast<unsigned long long>(lateAllocating),
        late.empty() ? 0.0 : double(lateTotal) / double(late.size()));
    std::printf("%s\n", app::SummaryLine(rt, 0).c_str());
    if (o.record)
        std::printf("recorded %llu frames\n", static_cast<unsigned long long>(tape.frames()));
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}

}  // namespace
}  // namespace lf

int main(int argc, char** argv) {
    lf::Options o;
    if (!lf::Parse(argc, argv, o)) {
        std::fprintf(stderr,
                     "usage: lanefire_alloc_run [--frames N] [--seed N] [--endless 1] [--trace N] "
                     "[--trace-from FRAME] [--record 1] [--free-ride 1] [--lang CODE]\n");
        return 2;
    }
    return lf::Run(o);
}
