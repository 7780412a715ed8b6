// Recordings: every kind of input comes back as it went in, across chunks; a file cut short
// (a run that crashed) plays as far as it goes; anything else wrong is refused with what it is;
// and a replay stands in for the window's input frame by frame.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/replay/input_recorder.h"
#include "engine/replay/input_replayer.h"
#include "engine/replay/tape.h"
#include "support/test_runtime.h"

namespace lf {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The version WriteFrames stamps into a recording and most loads ask for; the refusal test asks
// for 1.0.0 instead to provoke a mismatch.
constexpr const char* kVersion = "9.9.9";

// Binary mode and stream-buffer iterators keep each byte as it is, with no newline translation and
// no skipped whitespace. A file that can't be opened gives an empty vector rather than an error.
std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One event of each kind, varied by n.
std::vector<TapeEvent> EventsOf(int n) {
    // The result depends on n alone, so a test can rebuild the expected events instead of keeping
    // a copy of what was written.
    std::vector<TapeEvent> events;
    TapeEvent key;
    key.kind = TapeEvent::Kind::Key;
    // The remainder is shifted by one so that the code runs from 1 to Count - 1. Code 0 has to
    // stay out, because the reader refuses it as no key; the button below is built the same way.
    key.key = static_cast<KeyCode>(1 + n % (KeyCodes::Count - 1));
    key.on = n % 2 == 0;
    events.push_back(key);
    TapeEvent button;
    button.kind = TapeEvent::Kind::Button;
    button.button = static_cast<PadButton>(1 + n % (static_cast<int>(PadButton::Count) - 1));
    // The on flags follow different patterns, even n for the key, remainder 1 of 3 here and
    // remainder 0 of 3 for the background, so a flag read from the wrong event shows up.
    button.on = n % 3 == 1;
    events.push_back(button);
    TapeEvent pointer;
    pointer.kind = TapeEvent::Kind::Pointer;
    pointer.pointer = {n % 11, static_cast<PointerInput::Phase>(n % 3), {n * 1.25f, -0.5f * n}};
    events.push_back(pointer);
    TapeEvent sticks;
    sticks.kind = TapeEvent::Kind::Sticks;
    sticks.left = {0.25f, -1.0f};
    // Adding n to the bit pattern moves to the n-th next float, so neighbouring values of n differ
    // only in their last bits. A recording that rounded its sticks would fail the exact
    // comparison.
    sticks.right = {std::bit_cast<float>(0x3e99999a + n), 1.0f};
    events.push_back(sticks);
    TapeEvent background;
    background.kind = TapeEvent::Kind::Background;
    background.on = n % 3 == 0;
    events.push_back(background);
    TapeEvent screen;
    screen.kind = TapeEvent::Kind::Screen;
    // The width grows with n but starts at 540, well away from 0, since a screen of no width is
    // refused on reading.
    screen.width = 540 + n;
    screen.height = 960;
    events.push_back(screen);
    return events;
}

bool Same(const TapeEvent& a, const TapeEvent& b) {
    // Fields the event's kind doesn't use are compared as well, so the reader has to leave them at
    // their defaults. Floats are compared with ==, which would make an event holding a NaN differ
    // from itself.
    return a.kind == b.kind && a.key == b.key && a.button == b.button && a.on == b.on &&
           a.pointer.id == b.pointer.id && a.pointer.phase == b.pointer.phase &&
           a.pointer.position == b.pointer.position && a.left == b.left && a.right == b.right &&
           a.width == b.width && a.height == b.height;
}

// Gives each test a recording path of its own and a helper that fills it with known frames.
class TapeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the file name, so tests of this fixture running at the same
        // time don't overwrite each other's recording.
        file_ = fs::path(::testing::TempDir()) /
                ("lf_tape_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 ".lfrec");
    }
    // Removing a file that was never written is no error, which the tests that only parse bytes
    // from memory depend on.
    void TearDown() override { fs::remove(file_); }

    // Frames of every kind of event, many more than a chunk holds.
    void WriteFrames(int frames, bool finish = true) {
        TapeWriter w;
        std::string error;
        // A failed assertion here returns from this helper only; the calling test goes on and then
        // fails at its own load.
        ASSERT_TRUE(w.AddFile(file_.string(), &error)) << error;
        w.Start(kVersion, R"({"seed":"7"})");
        for (int n = 0; n < frames; ++n) {
            std::vector<TapeEvent> events;
            // Frame n carries n % 40 sets of six events: none in frames 0, 40 and 80, and 39 sets,
            // or 234 events, in frame 39. Empty and crowded frames are thus both covered.
            for (int k = 0; k < n % 40; ++k)
                for (const TapeEvent& e : EventsOf(n + k)) events.push_back(e);
            // Each delta is a microsecond or so longer than the last, so frames that were swapped
            // or repeated would be noticed.
            w.Frame(1.0f / 60 + n * 1e-6f, events);
        }
        // Without Finish the writer simply goes out of scope, which stands for a run that ended
        // early.
        if (finish) w.Finish(R"({"frames":)" + std::to_string(frames) + "}");
    }

    fs::path file_;
};

TEST_F(TapeTest, EveryEventComesBackAsItWentIn) {
    WriteFrames(400);
    EXPECT_GT(fs::file_size(file_), 3u * 64 * 1024) << "the frames should span several chunks";
    Tape tape;
    std::string error;
    ASSERT_TRUE(tape.Load(file_.string(), kVersion, &error)) << error;
    EXPECT_EQ(tape.runJson(), R"({"seed":"7"})");
    EXPECT_EQ(tape.endJson(), R"({"frames":400})");
    EXPECT_FALSE(tape.cutShort());
    ASSERT_EQ(tape.frameCount(), 400u);
    for (int n = 0; n < 400; ++n) {
        // Exact equality is meant: the same float expression was written, and its bits must
        // survive the file.
        ASSERT_EQ(tape.delta(n), 1.0f / 60 + n * 1e-6f);
        const auto events = tape.events(n);
        // Frame 41, for example, has 41 % 40 = 1 set, so six events, and they must equal
        // EventsOf(41).
        ASSERT_EQ(events.size(), 6u * (n % 40));
        for (int k = 0; k < n % 40; ++k)
            for (int i = 0; i < 6; ++i)
                ASSERT_TRUE(Same(events[6 * k + i], EventsOf(n + k)[i])) << n << " " << k;
    }
}

// A run that stops without its end (a crash) leaves whole chunks, and maybe a part of one.
TEST_F(TapeTest, AFileCutShortPlaysAsFarAsItGoes) {
    WriteFrames(400, false);
    const std::vector<std::uint8_t> whole = ReadBytes(file_);
    Tape full;
    ASSERT_TRUE(full.Parse(whole, kVersion, nullptr));
    EXPECT_TRUE(full.endJson().empty());
    EXPECT_EQ(full.frameCount(), 400u);
    // Starting one above the full count lets the first cut, a single byte short, keep up to 400
    // frames. After that each shorter prefix must give strictly fewer frames than the one before.
    std::size_t before = full.frameCount() + 1;
    for (std::size_t keep :
         {whole.size() - 1, whole.size() * 3 / 4, whole.size() / 2, std::size_t{300}}) {
        Tape cut;
        std::string error;
        ASSERT_TRUE(cut.Parse({whole.data(), keep}, kVersion, &error)) << keep << ": " << error;
        EXPECT_TRUE(cut.cutShort());
        EXPECT_LT(cut.frameCount(), before) << keep;
        before = cut.frameCount();
    }
}

TEST_F(TapeTest, AnythingElseWrongIsRefusedWithWhatItIs) {
    WriteFrames(200);
    // The intact bytes are the base for the version, flipped-bit and no-start cases, so each of
    // those differs from a good recording in one respect.
    const std::vector<std::uint8_t> good = ReadBytes(file_);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::string version;
        std::string says;
    };
    std::vector<Case> cases;
    cases.push_back(
        {"not a recording", {'h', 'e', 'l', 'l', 'o'}, kVersion, "is not a Lanefire recording"});
    cases.push_back({"empty", {}, kVersion, "is not a Lanefire recording"});
    cases.push_back({"another version", good, "1.0.0",
                     "was recorded by Lanefire 9.9.9 and this is Lanefire 1.0.0"});
    std::vector<std::uint8_t> flipped = good;
    // Flips one bit halfway through the file, far from the first line, so the file is still taken
    // for a recording and only the checksum can tell.
    flipped[good.size() / 2] ^= 0x10;
    cases.push_back({"a flipped bit", flipped, kVersion, "does not match its checksum"});
    std::vector<std::uint8_t> noStart(good.begin(), good.begin() + 19);  // the first line alone
    cases.push_back({"no start", noStart, kVersion, "has no start"});
    for (const Case& c : cases) {
        Tape tape;
        std::string error;
        EXPECT_FALSE(tape.Parse(c.bytes, c.version, &error)) << c.what;
        EXPECT_THAT(error, HasSubstr(c.says)) << c.what;
        // A refused tape must hold no frames at all, not even those that came before the damage.
        EXPECT_EQ(tape.frameCount(), 0u) << c.what;
    }
}

// Writes a start and one frame whose one event is given as raw bytes, in a chunk of its own.
std::vector<std::uint8_t> HandMade(std::string_view startJson, std::vector<std::uint8_t> event) {
    std::vector<std::uint8_t> body;
    body.push_back('S');
    // The length takes a single byte, so the JSON has to be short; the start used below is 39
    // characters long.
    body.push_back(static_cast<std::uint8_t>(startJson.size()));
    body.insert(body.end(), startJson.begin(), startJson.end());
    body.insert(body.end(), {'F', 0, 0, 0x80, 0x3f, 1});  // a delta of 1 s, one event
    body.insert(body.end(), event.begin(), event.end());
    std::string_view magic = "LANEFIRE RECORDING\n";
    std::vector<std::uint8_t> file(magic.begin(), magic.end());
    // The checksum is taken over the finished body, so it holds whatever the event bytes say, and
    // the reader must judge the event itself.
    const std::uint32_t n = static_cast<std::uint32_t>(body.size()), crc = Crc32(body);
    // Length and checksum go in low byte first: a body of 50 bytes is written as 50, 0, 0, 0.
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(n >> (8 * i)));
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(crc >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST_F(TapeTest, ARecordOfNoSenseIsRefusedThoughItsChecksumHolds) {
    const std::string start = R"({"format":1,"version":"9.9.9","run":{}})";
    Tape tape;
    std::string error;
    // A sound event goes first, to show that the hand-made frame loads; the refusals below then
    // come from their event bytes and not from the framing.
    ASSERT_TRUE(tape.Parse(HandMade(start, {1, 79, 1}), kVersion, &error)) << error;  // Right
    ASSERT_EQ(tape.frameCount(), 1u);
    EXPECT_EQ(tape.events(0)[0].key, KeyCodes::Right);
    const std::vector<std::vector<std::uint8_t>> nonsense = {
        {1, 0, 1},                          // no key
        {1, 0x80, 0x40, 1},                 // a key past the last one
        {6, 60, 1},                         // a button there is no such button
        {9},                                // an event of no kind
        {2, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // a pointer in no phase
        {3, 0, 0, 0xc0, 0x7f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // a stick at NaN
        {5, 0, 1},                                                  // a screen of no width
    };
    for (const auto& event : nonsense) {
        EXPECT_FALSE(tape.Parse(HandMade(start, event), kVersion, &error));
        EXPECT_THAT(error, HasSubstr("is damaged"));
    }
    // The version still matches, so the format number alone has to cause the refusal.
    EXPECT_FALSE(tape.Parse(HandMade(R"({"format":2,"version":"9.9.9","run":{}})", {1, 2, 1}),
                            kVersion, &error));
    EXPECT_THAT(error, HasSubstr("format 2"));
}

// What the window delivers is recorded with each frame's delta; played back, the recorded
// input reaches Input at the same frames, and the window's own is turned away.
TEST_F(TapeTest, AReplayStandsInForTheWindowFrameByFrame) {
    const double deltas[] = {0.016, 0.021, 0.009, 0.033, 0.016};
    // What the live run held after each frame, one flag a row; the replay is compared with this
    // rather than with a pattern worked out by hand.
    std::vector<std::vector<bool>> heldLive;
    {
        TestRuntime rt;
        TapeWriter w;
        ASSERT_TRUE(w.AddFile(file_.string(), nullptr));
        w.Start(kVersion, "{}");
        // The recorder joins before the first Tick, so frame 0 is on the tape too.
        rt->AddSubsystem(std::make_unique<InputRecorder>(*rt, w));
        for (int f = 0; f < 5; ++f) {
            rt->inputDelivery().Key(KeyCodes::Left, f % 2 == 0);
            if (f == 2) rt->inputDelivery().Pointer({3, PointerInput::Phase::Down, {10, 20}});
            rt->Tick(deltas[f]);
            heldLive.push_back({rt->input().GetKey(Key::Left)});
        }
        // The end is written before the block closes. The live runtime is gone after it, so no key
        // it held can leak into the replay.
        w.Finish("{}");
    }
    Tape tape;
    std::string error;
    ASSERT_TRUE(tape.Load(file_.string(), kVersion, &error)) << error;
    ASSERT_EQ(tape.frameCount(), 5u);
    TestRuntime rt;
    std::vector<float> seen;
    // Notes the delta each frame begins with and adds up the pointer events visible at that
    // moment.
    struct Watch final : Subsystem {
        explicit Watch(Runtime& r, std::vector<float>& s) : rt(r), seen(s) {}
        void BeginFrame(float delta) override {
            seen.push_back(delta);
            pointers += rt.input().pointerEvents().size();
        }
        Runtime& rt;
        std::vector<float>& seen;
        std::size_t pointers = 0;
    };
    auto& replayer = rt->AddSubsystem(std::make_unique<InputReplayer>(*rt, tape, nullptr));
    auto& watch = rt->AddSubsystem(std::make_unique<Watch>(*rt, seen));
    // Each round takes one recorded delta and ticks once with it. The tape's five frames keep f
    // inside heldLive.
    for (int f = 0; !replayer.done(); ++f) {
        rt->inputDelivery().Key(KeyCodes::Right, true);  // the window's own: turned away
        rt->Tick(replayer.NextDelta());
        EXPECT_EQ(rt->input().GetKey(Key::Left), heldLive[f][0]) << f;
        EXPECT_FALSE(rt->input().GetKey(Key::Right));
    }
    // The pointer went down in frame 2 only, so a total of 1 means it was neither lost nor shown
    // again in a later frame.
    EXPECT_EQ(watch.pointers, 1u);
    ASSERT_EQ(seen.size(), 5u);
    // The deltas went in as doubles and come back as floats, so the expected value is narrowed
    // before the exact comparison.
    for (int f = 0; f < 5; ++f) EXPECT_EQ(seen[f], static_cast<float>(deltas[f]));
}

}  // namespace
}  // namespace lf
