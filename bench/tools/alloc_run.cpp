// lanefire_alloc_run: plays the game headless with the autoplay bot, as `lanefire --headless
// --autoplay` does, and counts every heap allocation of every frame: malloc and its family are
// replaced here, so operator new, Bullet, SQLite and the standard library are all counted.
//
//   lanefire_alloc_run [--frames N] [--seed N] [--trace N] [--trace-from FRAME]
//
// Prints, per minute of frames (3600 at 1/60 s), how many frames allocated, how many
// allocations they made and the most in one frame; then a histogram of allocations per frame
// after the first minute, and a JSON line with the totals. --trace N prints the call stacks of
// the first N allocations made after the first minute (or from frame --trace-from on), to find
// where they come from.

#include <execinfo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "app/summary.h"
#include "support/memory_services.h"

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
void free(void* p) { __libc_free(p); }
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
};

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        char* end = nullptr;
        unsigned long long v = std::strtoull(argv[++i], &end, 10);
        if (!end || *end) return false;
        if (a == "--frames") o.frames = v;
        else if (a == "--seed") o.seed = v;
        else if (a == "--trace") o.trace = static_cast<int>(v);
        else if (a == "--trace-from") o.traceFrom = v;
        else return false;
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

int Run(const Options& o) {
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the first traced allocation
    MemoryServices<> services{o.seed, LogLevel::Warning};
    app::HostOptions host;
    host.autoplay = true;
    host.audioDevice = false;
    app::GameHost game(services.Services(), host);
    std::string error;
    if (!game.AddBackends(nullptr, &services.app, &error) || !game.RegisterGame(&error)) {
        std::fprintf(stderr, "lanefire_alloc_run: %s\n", error.c_str());
        return 1;
    }
    Runtime& rt = game.runtime();
    if (!rt.StartScene(0)) return 1;

    std::vector<std::uint32_t> perFrame;
    perFrame.reserve(o.frames);
    for (std::uint64_t f = 0; f < o.frames; ++f) {
        gFrame = f;
        if (f == o.traceFrom) gTraceLeft = o.trace;
        std::uint64_t before = gAllocations.load();
        rt.Tick(kFrame);
        perFrame.push_back(static_cast<std::uint32_t>(gAllocations.load() - before));
    }
    gTraceLeft = 0;

    std::printf("minute  frames_allocating  allocations  most_in_a_frame\n");
    for (std::uint64_t m = 0; m * kMinute < perFrame.size(); ++m) {
        auto begin = perFrame.begin() + static_cast<std::ptrdiff_t>(m * kMinute);
        auto end = perFrame.begin() +
                   static_cast<std::ptrdiff_t>(std::min<std::size_t>(perFrame.size(), (m + 1) * kMinute));
        std::uint64_t frames = 0, total = 0;
        std::uint32_t most = 0;
        for (auto it = begin; it != end; ++it) {
            frames += *it != 0;
            total += *it;
            most = std::max(most, *it);
        }
        std::printf("%6llu  %17llu  %11llu  %15u\n", static_cast<unsigned long long>(m + 1),
                    static_cast<unsigned long long>(frames), static_cast<unsigned long long>(total),
                    most);
    }

    std::array<std::uint64_t, 8> histogram{};
    std::uint64_t lateFrames = 0, lateAllocating = 0, lateTotal = 0;
    for (std::size_t f = kMinute; f < perFrame.size(); ++f) {
        ++histogram[static_cast<std::size_t>(Bucket(perFrame[f]))];
        ++lateFrames;
        lateAllocating += perFrame[f] != 0;
        lateTotal += perFrame[f];
    }
    static const char* kBuckets[] = {"0", "1", "2", "3-4", "5-8", "9-16", "17-32", "33+"};
    std::printf("\nallocations per frame after the first minute (%llu frames)\n",
                static_cast<unsigned long long>(lateFrames));
    for (std::size_t b = 0; b < histogram.size(); ++b)
        std::printf("%6s  %llu\n", kBuckets[b], static_cast<unsigned long long>(histogram[b]));

    std::uint64_t firstMinute = 0;
    for (std::size_t f = 0; f < std::min<std::size_t>(kMinute, perFrame.size()); ++f)
        firstMinute += perFrame[f];
    std::printf(
        "{\"frames\": %llu, \"first_minute_allocations\": %llu, \"later_allocations\": %llu, "
        "\"later_frames_allocating\": %llu, \"later_allocations_per_frame\": %.6f}\n",
        static_cast<unsigned long long>(perFrame.size()),
        static_cast<unsigned long long>(firstMinute), static_cast<unsigned long long>(lateTotal),
        static_cast<unsigned long long>(lateAllocating),
        lateFrames ? double(lateTotal) / double(lateFrames) : 0.0);
    std::printf("%s\n", app::SummaryLine(rt, 0).c_str());
    return 0;
}

}  // namespace
}  // namespace lf

int main(int argc, char** argv) {
    lf::Options o;
    if (!lf::Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: lanefire_alloc_run [--frames N] [--seed N] [--trace N] [--trace-from FRAME]\n");
        return 2;
    }
    return lf::Run(o);
}
