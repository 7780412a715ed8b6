/*
 * Writes what a run starts from and how it ended as JSON for a tape, reads both back, and looks
 * after the recording files on disk. RunJson and ReadRunJson are two halves of one format: a key
 * that one reads and the other does not write makes the whole start record unreadable.
 * BeginRecording takes the starting state through RunJson. EndJson describes the end of a recorded
 * run and, through CompareEnd, of its replay, so both are computed in the same way.
 */
#include "app/recording.h"

#include <bit>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "app/run_hash.h"
#include "engine/core/runtime.h"
#include "engine/replay/input_recorder.h"
#include "engine/replay/tape.h"
#include "engine/services/private_files.h"
#include "platform/screen.h"
#include "platform/ui.h"

namespace lf::app {

namespace {

using Json = nlohmann::ordered_json;

// A market without a case here is written as GooglePlay, and ReadRunJson turns any name it does
// not know into GooglePlay too. A new market therefore needs a line in both places, or its runs
// replay as another store's.
const char* MarketName(Market m) {
    switch (m) {
        case Market::Amazon:
            return "Amazon";
        case Market::AppStore:
            return "AppStore";
        default:
            return "GooglePlay";
    }
}

// Floats go as their bits, so that a store's value comes back exactly.
std::string Hex(std::uint32_t v) {
    // Eight digits and the closing zero. 1.0f has the bits 0x3f800000 and comes out as "3f800000";
    // smaller values are padded with zeros, so the length is fixed and ReadRunJson can check it.
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

// Strings go as hex too: the store may hold any bytes, JSON only valid UTF-8.
std::string HexBytes(std::string_view s) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    // The bytes are taken as unsigned: a signed char above 127 would be negative and index before
    // the start of kDigits. The byte 0xe9 gives "e9".
    for (unsigned char c : s) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// Takes lower-case digits, as the two writers above produce them; "4A" is refused. On false, `out`
// may hold the bytes decoded before the bad digit.
bool FromHex(std::string_view hex, std::string& out) {
    auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    if (hex.size() % 2) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = digit(hex[i]), lo = digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out += static_cast<char>(hi * 16 + lo);
    }
    return true;
}

}  // namespace

// From `window` this takes the interface's size, the keyboard and the full-screen state; its own
// options and prefs are not read, so BeginRecording can leave them at their defaults.
std::string RunJson(const Options& o, const MemoryPrefs& prefs, const RecordedRun& window) {
    Json j;
    j["seed"] = std::to_string(o.seed);  // as text: JSON numbers lose 64-bit integers
    j["scene"] = o.scene;
    j["headless"] = o.headless;
    j["autoplay"] = o.autoplay;
    j["consent"] = o.consent;
    j["developer"] = o.developer;
    j["market"] = MarketName(o.market);
    j["ads"] = {{"fill", o.ads.fill},
                {"latency", o.ads.latency},
                {"fail", o.ads.fail},
                {"interstitial", o.ads.interstitialSeconds},
                {"rewarded", o.ads.rewardedSeconds}};
    // A braced list of plain numbers becomes an array, while the name and value pairs of "ads"
    // above become an object. ReadRunJson reads these arrays by position, so 540 by 960 must stay
    // [540,960].
    j["window"] = {o.width, o.height};
    j["safe_area"] = {o.safeTop, o.safeBottom};
    j["screen"] = {window.screenWidth, window.screenHeight};
    j["keyboard"] = window.keyboard;
    j["full_screen"] = {window.canFullScreen, window.fullScreen};
    Json store = Json::array();
    // Each entry is key, type letter, value: a float of 1.0 under "x" is ["x","f","3f800000"]. The
    // letter keeps an integer 1 and a float 1.0 apart when the store is rebuilt. The key goes in
    // as it is, so it must be valid UTF-8 for dump() to accept it.
    prefs.ForEach([&](std::string_view key, const MemoryPrefs::Value& value) {
        if (const auto* i = std::get_if<std::int32_t>(&value))
            store.push_back({key, "i", *i});
        else if (const auto* f = std::get_if<float>(&value))
            store.push_back({key, "f", Hex(std::bit_cast<std::uint32_t>(*f))});
        else
            store.push_back({key, "s", HexBytes(std::get<std::string>(value))});
    });
    j["prefs"] = std::move(store);
    return j.dump();
}

// `out` is filled while reading, so after false it may be half written and should be dropped.
// Options that the record does not carry keep the values they had in `out`.
bool ReadRunJson(const std::string& json, RecordedRun& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    // With exceptions off, broken JSON gives a discarded value instead of a throw. The first at()
    // on it then throws inside the try block and ends in the same message as a missing key.
    const Json j = Json::parse(json, nullptr, false);
    try {
        Options& o = out.options;
        const std::string seed = j.at("seed").get<std::string>();
        std::size_t used = 0;
        o.seed = std::stoull(seed, &used);
        // stoull stops at the first character it cannot use: "7x" gives 7 with `used` at 1, not 2,
        // and is refused here. An empty or too large seed throws and is caught below.
        if (used != seed.size()) return fail("its seed is not a number");
        o.scene = j.at("scene").get<std::string>();
        o.headless = j.at("headless").get<bool>();
        o.autoplay = j.at("autoplay").get<bool>();
        o.consent = j.at("consent").get<bool>();
        o.developer = j.at("developer").get<bool>();
        const std::string market = j.at("market").get<std::string>();
        o.market = market == "Amazon"     ? Market::Amazon
                   : market == "AppStore" ? Market::AppStore
                                          : Market::GooglePlay;
        const Json& ads = j.at("ads");
        o.ads.fill = ads.at("fill").get<double>();
        o.ads.latency = ads.at("latency").get<double>();
        o.ads.fail = ads.at("fail").get<double>();
        o.ads.interstitialSeconds = ads.at("interstitial").get<double>();
        o.ads.rewardedSeconds = ads.at("rewarded").get<double>();
        o.width = j.at("window").at(0).get<int>();
        o.height = j.at("window").at(1).get<int>();
        o.safeTop = j.at("safe_area").at(0).get<int>();
        o.safeBottom = j.at("safe_area").at(1).get<int>();
        out.screenWidth = j.at("screen").at(0).get<int>();
        out.screenHeight = j.at("screen").at(1).get<int>();
        out.keyboard = j.at("keyboard").get<bool>();
        out.canFullScreen = j.at("full_screen").at(0).get<bool>();
        out.fullScreen = j.at("full_screen").at(1).get<bool>();
        // Sizes from 1 to 16384 pass, for the window and the interface alike. An interface of 0 by
        // 0, the default in RecordedRun, is refused.
        if (o.width < 1 || o.height < 1 || o.width > 16384 || o.height > 16384 ||
            out.screenWidth < 1 || out.screenHeight < 1 || out.screenWidth > 16384 ||
            out.screenHeight > 16384)
            return fail("its window is of no size a window can have");
        // Emptied first, so that nothing already in `out` mixes with the recorded values.
        out.prefs.DeleteAll();
        for (const Json& entry : j.at("prefs")) {
            const std::string key = entry.at(0).get<std::string>();
            const std::string type = entry.at(1).get<std::string>();
            if (type == "i") {
                out.prefs.SetInt(key, entry.at(2).get<std::int32_t>());
            } else if (type == "f") {
                const std::string bits = entry.at(2).get<std::string>();
                std::string raw;
                // FromHex serves as a check of the digits here and `raw` is not used further.
                // stoul alone would stop quietly at a bad digit, reading "3f80zz00" as 0x3f80.
                // Eight digits also fit 32 bits exactly.
                if (bits.size() != 8 || !FromHex(bits, raw)) return fail("a float is garbled");
                out.prefs.SetFloat(key, std::bit_cast<float>(static_cast<std::uint32_t>(
                                            std::stoul(bits, nullptr, 16))));
            } else if (type == "s") {
                std::string text;
                if (!FromHex(entry.at(2).get<std::string>(), text))
                    return fail("a text is garbled");
                out.prefs.SetString(key, text);
            } else {
                return fail("a saved value is of no known type");
            }
        }
    } catch (const std::exception&) {
        // Reached for a missing key, a value of the wrong type and a seed that stoull cannot
        // convert.
        return fail("its start is missing some of what a run starts from");
    }
    return true;
}

void BeginRecording(Runtime& runtime, TapeWriter& tape, const Options& options,
                    const MemoryPrefs& store) {
    const Vector2 screen = runtime.ui().screenSize();
    RecordedRun window;
    window.screenWidth = static_cast<int>(screen.x);
    window.screenHeight = static_cast<int>(screen.y);
    window.keyboard = runtime.input().keyboardPresent();
    window.canFullScreen = runtime.screen().canFullScreen();
    window.fullScreen = runtime.screen().fullScreen();
    // The start record is written before the recorder joins the subsystems, so it comes ahead of
    // the frames on the tape.
    tape.Start(LANEFIRE_VERSION, RunJson(options, store, window));
    runtime.AddSubsystem(std::make_unique<InputRecorder>(runtime, tape));
}

std::string EndJson(Runtime& runtime) {
    Json j;
    j["frames"] = runtime.time().frameCount();
    j["bodies"] = BodiesHash(runtime);
    // The summary goes in as one text, not as nested JSON, so CompareEnd compares it character by
    // character, order of keys included. It carries the frames and the bodies' hash as well, so
    // bodies that differ show up under two keys.
    j["summary"] = ReproducibleSummary(runtime);
    return j.dump();
}

std::string CompareEnd(const std::string& recordedEndJson, Runtime& runtime) {
    const Json recorded = Json::parse(recordedEndJson, nullptr, false);
    const Json now = Json::parse(EndJson(runtime));
    if (!recorded.is_object()) return "the recording's end is unreadable";
    std::string differences;
    for (const char* key : {"frames", "bodies", "summary"}) {
        // contains() must come first: operator[] on a constant object requires that the key
        // exists. A difference reads like "frames 600, recorded 598", and several are joined by ";
        // ".
        if (recorded.contains(key) && recorded[key] == now[key]) continue;
        if (!differences.empty()) differences += "; ";
        differences += std::string(key) + " " + now[key].dump() + ", recorded " +
                       (recorded.contains(key) ? recorded[key].dump() : "nothing");
    }
    return differences;
}

std::filesystem::path NextRecentRecording(const std::filesystem::path& dataDir,
                                          std::string* error) {
    namespace fs = std::filesystem;
    const fs::path folder = dataDir / "recordings";
    std::error_code ec;
    if (!MakePrivateFolder(folder, error)) return {};
    auto name = [&](int n) { return folder / ("run-" + std::to_string(n) + ".lfrec"); };
    fs::remove(name(kRecentRecordings), ec);
    // Goes from the old end so that each move lands on a name just freed: run-2 becomes run-3,
    // then run-1 becomes run-2. The other way round, run-1 would overwrite run-2 first. Missing
    // numbers are skipped, as on the first runs.
    for (int n = kRecentRecordings - 1; n >= 1; --n) {
        if (fs::exists(name(n), ec)) fs::rename(name(n), name(n + 1), ec);
    }
    return name(1);
}

}  // namespace lf::app

namespace lf::app {

std::optional<std::string> KeepCopy(const std::filesystem::path& recording, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int n = 1; n < 100000; ++n) {
        const fs::path kept = recording.parent_path() / ("kept-" + std::to_string(n) + ".lfrec");
        if (fs::exists(kept, ec)) continue;
        // Without an overwrite option copy_file fails on an existing target, so a file that
        // appears after the check above is not replaced. A failed copy ends the search, with its
        // reason in `ec`.
        if (fs::copy_file(recording, kept, ec)) return kept.string();
        break;
    }
    // `ec` is clear here when every number from 1 to 99999 was found in use.
    if (error) *error = ec ? ec.message() : "no free name";
    return std::nullopt;
}

}  // namespace lf::app
