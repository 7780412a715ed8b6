// The cost of the game's own elementary functions (platform/math.h) beside the C library's,
// which the program's own definitions interpose for the whole process on desktops
// (engine/physics/bullet_maths.cpp); the C library's are called here through libm itself.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/math.h"

#if !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#endif

namespace lf {
namespace {

using Unary = float (*)(float);
using Binary = float (*)(float, float);

// The C library's own function, past the program's definition of the same name (none in the
// browser, where the program's replaces the library's at link time).
template <class F>
F FromLibm(const char* name) {
#if defined(__EMSCRIPTEN__)
    (void)name;
    return nullptr;
#else
    static void* libm = dlopen("libm.so.6", RTLD_NOW);
    return libm ? reinterpret_cast<F>(dlsym(libm, name)) : nullptr;
#endif
}

std::vector<float> Inputs(float lo, float hi) {
    std::vector<float> xs(1024);
    for (std::size_t i = 0; i < xs.size(); ++i) xs[i] = lo + (hi - lo) * float(i) / 1023.0f;
    return xs;
}

void Run(benchmark::State& state, Unary f, float lo, float hi) {
    if (!f) {
        state.SkipWithError("no C library to compare with");
        return;
    }
    const std::vector<float> xs = Inputs(lo, hi);
    for (auto _ : state)
        for (float x : xs) benchmark::DoNotOptimize(f(x));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
}

void Run2(benchmark::State& state, Binary f) {
    if (!f) {
        state.SkipWithError("no C library to compare with");
        return;
    }
    const std::vector<float> xs = Inputs(-3, 3);
    for (auto _ : state)
        for (float x : xs) benchmark::DoNotOptimize(f(x, 1.25f - x));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(xs.size()));
}

void BM_Sin_Ours(benchmark::State& s) {
    Run(s, Mathf::Sin, -10, 10);
}
void BM_Sin_CLibrary(benchmark::State& s) {
    Run(s, FromLibm<Unary>("sinf"), -10, 10);
}
void BM_Atan2_Ours(benchmark::State& s) {
    Run2(s, Mathf::Atan2);
}
void BM_Atan2_CLibrary(benchmark::State& s) {
    Run2(s, FromLibm<Binary>("atan2f"));
}
void BM_Acos_Ours(benchmark::State& s) {
    Run(s, Mathf::Acos, -1, 1);
}
void BM_Acos_CLibrary(benchmark::State& s) {
    Run(s, FromLibm<Unary>("acosf"), -1, 1);
}
void BM_Pow_Ours(benchmark::State& s) {
    Run2(s, [](float x, float y) { return Mathf::Pow(std::fabs(x) + 0.1f, y); });
}
void BM_Pow_CLibrary(benchmark::State& s) {
    static Binary powf = FromLibm<Binary>("powf");
    Run2(s, powf ? [](float x, float y) { return powf(std::fabs(x) + 0.1f, y); } : Binary{});
}

BENCHMARK(BM_Sin_Ours);
BENCHMARK(BM_Sin_CLibrary);
BENCHMARK(BM_Atan2_Ours);
BENCHMARK(BM_Atan2_CLibrary);
BENCHMARK(BM_Acos_Ours);
BENCHMARK(BM_Acos_CLibrary);
BENCHMARK(BM_Pow_Ours);
BENCHMARK(BM_Pow_CLibrary);

}  // namespace
}  // namespace lf
