// The preference store: time of one committed set (median and 99th percentile, since a set
// may land on a WAL checkpoint) and the heap use of a get.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "engine/prefs/sqlite_prefs.h"
#include "engine/services/log.h"

namespace {

namespace fs = std::filesystem;

// Gives a benchmark a preference store in a fresh temporary directory, deleted with its contents
// when the object goes.
class TempStore {
  public:
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "lf_bench_prefs_XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in pattern itself, so the path is read from
        // pattern after the call.
        dir_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::temp_directory_path();
        prefs_ = std::make_unique<lf::SqlitePrefs>(dir_ / "prefs.db", log_);
    }
    ~TempStore() {
        // Close the store before its directory is removed, while log_ is still alive.
        prefs_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    lf::SqlitePrefs& prefs() { return *prefs_; }

  private:
    // Declared ahead of prefs_, so it is built before the store that is given it and destroyed
    // after.
    lf::MemoryLog log_;
    fs::path dir_;
    std::unique_ptr<lf::SqlitePrefs> prefs_;
};

// Reorders samples in place, which later calls tolerate. The index rounds down: 200 samples at p =
// 0.99 give 197.01, so samples[197].
double Percentile(std::vector<double>& samples, double p) {
    if (samples.empty()) return 0.0;
    auto index = static_cast<std::size_t>(p * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + static_cast<long>(index), samples.end());
    return samples[index];
}

void BM_PrefsCommittedSet(benchmark::State& state) {
    TempStore store;
    // A handful of keys, as the game writes: counters rewritten over and over.
    const std::string keys[] = {"TotalCoins", "CurrentLevel", "BestKM", "MusicClip"};
    std::vector<double> micros;
    micros.reserve(1 << 20);
    std::int32_t i = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        // i & 3 cycles through the four keys, and the growing i gives each key a new value every
        // time.
        store.prefs().SetInt(keys[i & 3], i);
        auto end = std::chrono::steady_clock::now();
        // Sampling stops at the reserved capacity, so push_back never reallocates between sets.
        if (micros.size() < micros.capacity()) {
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        ++i;
    }
    state.counters["median_us"] = Percentile(micros, 0.5);
    state.counters["p99_us"] = Percentile(micros, 0.99);
}
BENCHMARK(BM_PrefsCommittedSet)->Unit(benchmark::kMicrosecond);

void BM_PrefsGetInt(benchmark::State& state) {
    TempStore store;
    store.prefs().SetInt("TotalCoins", 1234);
    // Counted from here, so opening the store and the first set stay out of the figure.
    std::uint64_t before = lf::bench::AllocationCount();
    for (auto _ : state) benchmark::DoNotOptimize(store.prefs().GetInt("TotalCoins"));
    double allocations = static_cast<double>(lf::bench::AllocationCount() - before);
    state.counters["allocs_per_get"] =
        benchmark::Counter(allocations / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PrefsGetInt)->Unit(benchmark::kMicrosecond);

}  // namespace
