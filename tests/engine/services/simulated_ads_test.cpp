// The simulated ad services: settings from the command line, answers after their latency, fill
// and failures, callbacks only between frames, one ad on screen at a time.

#include "engine/services/simulated_ads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/log.h"

namespace lf {
namespace {

// Each row parses into fresh settings. ParseAdSettings reports trouble by returning an error, so
// an empty result means the text was accepted. The rejected rows cover values out of range, junk
// after a number, a missing value, an unknown key, empty text, a trailing comma and nan.
TEST(AdSettingsTest, ParsesAndRejects) {
    struct Case {
        // The three numbers are compared when ok is true; rejected rows do not read them.
        const char* text;
        bool ok;
        double fill, latency, fail;
    };
    const Case cases[] = {
        {"fill=0.8,latency=1.5,fail=0.1", true, 0.8, 1.5, 0.1},
        {"fail=1", true, 1.0, 0.5, 1.0},  // the others keep their defaults
        {"latency=0,fill=0", true, 0.0, 0.0, 0.0},
        {"fill=1.2", false, 0, 0, 0},
        {"fill=-0.1", false, 0, 0, 0},
        {"fill=abc", false, 0, 0, 0},
        {"fill=0.5x", false, 0, 0, 0},
        {"fill", false, 0, 0, 0},
        {"speed=2", false, 0, 0, 0},
        {"", false, 0, 0, 0},
        {"fill=0.5,", false, 0, 0, 0},
        {"latency=nan", false, 0, 0, 0},
        {"latency=601", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Settings are made anew for each row, so a value accepted by one row cannot pass for a
        // default in the next.
        AdSettings s;
        auto error = ParseAdSettings(c.text, s);
        EXPECT_EQ(!error, c.ok) << c.text << ": " << error.value_or("");
        if (c.ok) {
            EXPECT_DOUBLE_EQ(s.fill, c.fill) << c.text;
            EXPECT_DOUBLE_EQ(s.latency, c.latency) << c.text;
            EXPECT_DOUBLE_EQ(s.fail, c.fail) << c.text;
        } else {
            // A rejected text must not be applied in part. "fill=0.5," starts with a valid pair,
            // yet fill has to stay at its default instead of becoming 0.5.
            EXPECT_DOUBLE_EQ(s.fill, AdSettings{}.fill) << c.text << " must leave the settings";
        }
    }
    AdSettings s;
    // False is the good outcome here: no error came back.
    EXPECT_FALSE(ParseAdSettings("interstitial=3,rewarded=20", s));
    EXPECT_DOUBLE_EQ(s.interstitialSeconds, 3);
    EXPECT_DOUBLE_EQ(s.rewardedSeconds, 20);
}

// Writes down every callback it hears, and can call back into the service from one.
struct Listener : VendorAdsListener, SecondNetworkListener {
    // One entry per callback in order of arrival, made of the event, then the id and outcome where
    // the callback keeps them. Tests compare the whole list, so an extra or misplaced callback
    // fails them too.
    std::vector<std::string> heard;
    // Optional hook run inside OnVendorAdLoaded; an empty one is skipped.
    std::function<void()> onLoaded;

    void OnVendorInitComplete() override { heard.push_back("init"); }
    void OnVendorInitFailed(VendorInitError e, std::string_view) override {
        heard.push_back("initFailed " + std::string(NameOf(e)));
    }
    void OnVendorAdLoaded(std::string_view id) override {
        // The entry goes in before the hook runs, so whatever the hook adds comes after it.
        heard.push_back("loaded " + std::string(id));
        if (onLoaded) onLoaded();
    }
    void OnVendorAdFailedToLoad(std::string_view id, VendorLoadError e, std::string_view) override {
        heard.push_back("loadFailed " + std::string(id) + " " + std::string(NameOf(e)));
    }
    void OnVendorShowFailure(std::string_view id, VendorShowError e, std::string_view) override {
        heard.push_back("showFailed " + std::string(id) + " " + std::string(NameOf(e)));
    }
    void OnVendorShowStart(std::string_view id) override {
        heard.push_back("start " + std::string(id));
    }
    void OnVendorShowComplete(std::string_view id, VendorShowCompletion c) override {
        heard.push_back("complete " + std::string(id) + " " + std::string(NameOf(c)));
    }
    void SecondNetwork_didInitialize(bool) override { heard.push_back("didInitialize"); }
    // The reward amount is kept and the location dropped, so a completed video reads "didComplete
    // 1".
    void didCompleteRewardedVideo(std::string_view, int reward) override {
        heard.push_back("didComplete " + std::to_string(reward));
    }
    void didDismissInterstitial(std::string_view) override { heard.push_back("dismissI"); }
    void didDismissRewardedVideo(std::string_view) override { heard.push_back("dismissR"); }
    void didCloseSecondNetwork(std::string_view) override { heard.push_back("closeI"); }
};

class AdSimulationTest : public ::testing::Test {
  protected:
    // With a latency of 1 s an answer is due after 60 frames; the ads last 300 and 900 frames. It
    // is static so that a lambda without captures can call it too.
    static AdSettings Settings() {
        AdSettings s;
        s.latency = 1.0;
        s.interstitialSeconds = 5;
        s.rewardedSeconds = 15;
        s.vendorPlacements = {{"video", AdKind::Interstitial}, {"rewardedVideo", AdKind::Rewarded}};
        return s;
    }
    // Frames of 1/60 s: the clock moves, then due callbacks are delivered.
    void Frames(int n) {
        // Advance moves the clock and Deliver hands out the callbacks, so a test that leaves out
        // Deliver would hear nothing however much time passed.
        for (int i = 0; i < n; ++i) {
            sim.Advance(1.0 / 60);
            sim.Deliver();
        }
    }
    void StartVendor() {
        sim.vendor().Initialize("4511023", false, &listener);
        // Sixty steps of 1/60 s add up to the latency of one second, and the extra frame keeps a
        // rounding error in that sum from leaving the answer undelivered.
        Frames(61);
        // Drops the "init" entry, so tests that begin here see just what they cause. The service's
        // own records are not touched.
        listener.heard.clear();
    }
    // Returns once the answer is in, with its entry left in heard. The service must have been
    // started, otherwise the load fails.
    void LoadVendor(const char* id) {
        sim.vendor().Load(id, &listener);
        Frames(61);
    }
    // Needs at least one record. Requests of both services and the callbacks all land in this
    // list, so read it straight after the call under test.
    const AdRecord& LastRecord() const { return sim.records().back(); }

    // Declared before sim because members are built in order of declaration, and sim is
    // constructed with this log and writes to it.
    MemoryLog log;
    AdSimulation sim{Settings(), log, 7};
    Listener listener;
};

TEST_F(AdSimulationTest, VendorAnswersAfterItsLatencyAndNeverInsideACall) {
    sim.vendor().Initialize("4511023", false, &listener);
    // 59 frames are 59/60 s, just short of the latency; the two that follow bring the clock to
    // 61/60 s.
    Frames(59);
    EXPECT_TRUE(listener.heard.empty()) << "the service starts a second after it is asked";
    Frames(2);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"init"});
    EXPECT_TRUE(sim.vendor().isInitialized());

    // A listener that asks for a show from inside a callback hears about it only on a later
    // delivery, after its callback has returned.
    LoadVendor("video");
    listener.heard.clear();
    // The placement is already loaded by this point, so the show asked for inside the second
    // load's callback can succeed.
    listener.onLoaded = [this] {
        sim.vendor().Show("video", &listener);
        listener.heard.push_back("show returned");
    };
    LoadVendor("video");
    // Cleared so that a later load would not start another show.
    listener.onLoaded = nullptr;
    // "show returned" ahead of "start video" proves that Show came back before the listener was
    // called. The extra parentheses keep the commas in the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"loaded video", "show returned", "start video"}));
    EXPECT_TRUE(sim.vendor().isShowing());
}

TEST_F(AdSimulationTest, VendorLoadAndShowOutcomes) {
    struct Case {
        const char* name;
        double fill, fail;
        bool initialise;
        const char* placement;
        const char* expected;
    };
    // Chances of 0 and 1 leave nothing to the seed, so each row has one possible answer. In the
    // failure row the ad would have been filled, which shows that a failure takes precedence.
    const Case cases[] = {
        {"filled", 1, 0, true, "video", "loaded video"},
        {"no fill", 0, 0, true, "video", "loadFailed video NO_FILL"},
        {"failure", 1, 1, true, "video", "loadFailed video INTERNAL_ERROR"},
        {"unknown placement", 1, 0, true, "banner", "loadFailed banner INVALID_ARGUMENT"},
        {"not started", 1, 0, false, "video", "loadFailed video INITIALIZE_FAILED"},
    };
    for (const Case& c : cases) {
        MemoryLog caseLog;
        AdSettings s = Settings();
        AdSimulation fresh(s, caseLog, 3);
        Listener l;
        // Without this step the load is still answered, with INITIALIZE_FAILED, and is not held
        // back until a start.
        if (c.initialise) {
            fresh.vendor().Initialize("4511023", false, &l);
            for (int i = 0; i < 61; ++i) fresh.Advance(1.0 / 60), fresh.Deliver();
        }
        s.fill = c.fill;
        s.fail = c.fail;
        // Changed after the start, so the row's chances bear on the load alone and the service
        // itself comes up with the plain settings.
        fresh.SetSettings(s);
        // Removes "init", leaving the load's answer as the single expected entry.
        l.heard.clear();
        fresh.vendor().Load(c.placement, &l);
        for (int i = 0; i < 61; ++i) fresh.Advance(1.0 / 60), fresh.Deliver();
        EXPECT_EQ(l.heard, std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST_F(AdSimulationTest, VendorShowFailsWithoutALoadedPlacementOrWhileAnotherAdShows) {
    StartVendor();
    sim.vendor().Show("video", &listener);
    // A refused show is reported on the next delivery; unlike a load it does not wait for the
    // latency.
    Frames(1);
    EXPECT_EQ(listener.heard.back(), "showFailed video NOT_READY");

    LoadVendor("video");
    LoadVendor("rewardedVideo");
    sim.vendor().Show("video", &listener);
    // Asked for in the same frame as the first show, before any callback was delivered. The first
    // ad already counts as showing, so this one is refused although its placement is loaded.
    sim.vendor().Show("rewardedVideo", &listener);
    Frames(1);
    EXPECT_EQ(listener.heard.back(), "showFailed rewardedVideo ALREADY_SHOWING");
    // Asserted, not just expected, because the next line dereferences it.
    ASSERT_NE(sim.shown(), nullptr);
    EXPECT_EQ(sim.shown()->placement, "video");

    // A shown placement must be loaded again.
    Frames(5 * 60);
    // By now 301 frames have passed since the show, beyond the 5 s length, so closing is allowed.
    // The completion is heard a frame later.
    ASSERT_TRUE(sim.Close());
    Frames(1);
    EXPECT_EQ(listener.heard.back(), "complete video COMPLETED");
    sim.vendor().Show("video", &listener);
    Frames(1);
    EXPECT_EQ(listener.heard.back(), "showFailed video NOT_READY");
}

TEST_F(AdSimulationTest, AnAdClosesOnlyAfterItsLengthAndARewardedVideoCanBeSkipped) {
    StartVendor();
    LoadVendor("video");
    LoadVendor("rewardedVideo");

    sim.vendor().Show("video", &listener);
    // 240 frames are 4 s of the 5 s countdown. Both refusals below leave the ad on screen, and the
    // next 60 frames complete the countdown.
    Frames(4 * 60);
    EXPECT_FALSE(sim.Close()) << "an interstitial cannot be closed before its countdown ends";
    EXPECT_FALSE(sim.Skip()) << "only rewarded videos are skipped";
    Frames(60);
    EXPECT_TRUE(sim.Close());
    // The ad is gone as soon as Close returns, before the listener has been told.
    EXPECT_EQ(sim.shown(), nullptr);
    // Delivers the interstitial's completion now; otherwise it would turn up in the list after the
    // clear below.
    Frames(1);

    listener.heard.clear();
    sim.vendor().Show("rewardedVideo", &listener);
    Frames(3 * 60);
    // Three seconds into a 15 s video, so the completion must say SKIPPED.
    EXPECT_TRUE(sim.Skip());
    Frames(1);
    EXPECT_EQ(listener.heard,
              (std::vector<std::string>{"start rewardedVideo", "complete rewardedVideo SKIPPED"}));
    EXPECT_EQ(sim.shownCount(AdService::Vendor, AdKind::Interstitial), 1);
    // The skipped video counts as well: the number is of ads shown, not of ads watched to the end.
    EXPECT_EQ(sim.shownCount(AdService::Vendor, AdKind::Rewarded), 1);
}

TEST_F(AdSimulationTest, HeadlessAdsEndByThemselvesWatched) {
    AdSettings s = Settings();
    s.finishByThemselves = true;
    sim.SetSettings(s);
    StartVendor();
    LoadVendor("rewardedVideo");
    listener.heard.clear();
    sim.vendor().Show("rewardedVideo", &listener);
    // 899 frames come to about 14.98 s, so the video is still up; two more reach 901 frames, just
    // past 15 s. Nothing here calls Close.
    Frames(15 * 60 - 1);
    EXPECT_NE(sim.shown(), nullptr);
    Frames(2);
    EXPECT_EQ(sim.shown(), nullptr);
    EXPECT_EQ(listener.heard.back(), "complete rewardedVideo COMPLETED");
}

TEST_F(AdSimulationTest, ForgottenListenersHearNothingMore) {
    sim.vendor().Initialize("4511023", false, &listener);
    // Forgets the listener while its answer is still pending. The pending callback is dropped, but
    // the start behind it goes ahead.
    sim.vendor().Forget(&listener);
    // Two seconds, twice the latency, so a callback that was merely late would show up.
    Frames(120);
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_TRUE(sim.vendor().isInitialized()) << "the service still starts";
}

TEST_F(AdSimulationTest, SecondNetworkStartsItselfCachesAndRaisesItsEvents) {
    sim.network().Subscribe(&listener);
    const auto where = SecondNetwork::kDefaultLocation;
    sim.network().CacheInterstitial(where);  // before its start: nothing happens
    // No call asks this network to start: it comes up by itself after the latency.
    Frames(61);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"didInitialize"});
    // The request made before the start was not queued for later, so it has to be repeated.
    EXPECT_FALSE(sim.network().HasInterstitial(where));

    sim.network().CacheInterstitial(where);
    sim.network().CacheRewardedVideo(where);
    Frames(59);
    EXPECT_FALSE(sim.network().HasInterstitial(where)) << "caching takes the latency";
    Frames(2);
    EXPECT_TRUE(sim.network().HasInterstitial(where));
    EXPECT_TRUE(sim.network().HasRewardedVideo(where));

    listener.heard.clear();
    sim.network().ShowInterstitial(where);
    // Showing uses up the cached ad at once, not when the ad closes.
    EXPECT_FALSE(sim.network().HasInterstitial(where));
    EXPECT_TRUE(sim.network().isShowing());
    Frames(5 * 60);
    sim.Close();
    Frames(1);
    // A closed interstitial raises two events, the close first and then the dismissal.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"closeI", "dismissI"}));

    listener.heard.clear();
    // This video was cached along with the interstitial and is still available after that one was
    // shown.
    sim.network().ShowRewardedVideo(where);
    Frames(15 * 60);
    sim.Close();
    Frames(1);
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"didComplete 1", "dismissR"}));

    // Skipped: dismissed without completion. Unsubscribed: nothing heard.
    sim.network().CacheRewardedVideo(where);
    Frames(61);
    listener.heard.clear();
    sim.network().ShowRewardedVideo(where);
    Frames(60);
    sim.Skip();
    Frames(1);
    EXPECT_EQ(listener.heard, std::vector<std::string>{"dismissR"});
    sim.network().Unsubscribe(&listener);
    sim.network().CacheInterstitial(where);
    // Caching carries on without a subscriber, so there is an ad to show below and the silence
    // afterwards means something.
    Frames(61);
    listener.heard.clear();
    sim.network().ShowInterstitial(where);
    Frames(5 * 60);
    sim.Close();
    Frames(1);
    EXPECT_TRUE(listener.heard.empty());
}

TEST_F(AdSimulationTest, SecondNetworkWithoutFillOrWithFailuresShowsNothing) {
    sim.network().Subscribe(&listener);
    Frames(61);
    const auto where = SecondNetwork::kDefaultLocation;
    AdSettings s = Settings();
    s.fill = 0;
    sim.SetSettings(s);
    sim.network().CacheInterstitial(where);
    Frames(61);
    EXPECT_FALSE(sim.network().HasInterstitial(where));
    // With nothing cached the show is ignored and no ad appears.
    sim.network().ShowInterstitial(where);
    EXPECT_EQ(sim.shown(), nullptr);

    // A cached ad that fails to play is dismissed unseen, so the game caches another.
    sim.SetSettings(Settings());
    sim.network().CacheInterstitial(where);
    Frames(61);
    s = Settings();
    s.fail = 1;
    // The ad was cached under settings that let it through; the failure chance is raised only now,
    // so it is the show that fails.
    sim.SetSettings(s);
    listener.heard.clear();
    sim.network().ShowInterstitial(where);
    EXPECT_EQ(sim.shown(), nullptr);
    Frames(1);
    // A dismissal without "closeI" sets this apart from an interstitial that was seen and closed.
    EXPECT_EQ(listener.heard, std::vector<std::string>{"dismissI"});
}

TEST_F(AdSimulationTest, EveryRequestAndCallbackIsRecordedAndLogged) {
    StartVendor();
    VendorMetaData gdpr("gdpr");
    gdpr.Set("consent", "true");
    sim.vendor().SetMetaData(gdpr);
    // The record is there without a frame passing, since a request is recorded when it is made.
    EXPECT_EQ(LastRecord().event, "SetMetaData");
    EXPECT_EQ(LastRecord().detail.view(), "gdpr consent=true");
    sim.network().SetPIDataUseConsent(DataUseConsent::NoBehavioral);
    EXPECT_EQ(LastRecord().service, AdService::SecondNetwork);
    EXPECT_EQ(LastRecord().detail.view(), "NoBehavioral");
    LoadVendor("video");
    // Count looks up a service and an event name. Requests and their answers are recorded under
    // different names, so a load and its answer each count once.
    EXPECT_EQ(sim.Count(AdService::Vendor, "Initialize"), 1);
    EXPECT_EQ(sim.Count(AdService::Vendor, "OnVendorInitComplete"), 1);
    EXPECT_EQ(sim.Count(AdService::Vendor, "Load"), 1);
    EXPECT_EQ(sim.Count(AdService::Vendor, "OnVendorAdLoaded"), 1);
    EXPECT_TRUE(log.Contains("ads: vendor OnVendorAdLoaded video"));
}

// An hour of loads keeps only the latest records, in order, while the counts cover the run.
TEST_F(AdSimulationTest, ALongRunKeepsTheLatestRecordsAndCountsThemAll) {
    StartVendor();
    // Every load leaves at least two records, the request and its answer, so this many loads
    // overfill the list at least twice.
    const int loads = static_cast<int>(AdSimulation::kKeptRecords);
    // The last index is odd when kKeptRecords is even, which makes "video" the final load; the
    // check on the last detail relies on that.
    for (int i = 0; i < loads; ++i) LoadVendor(i % 2 ? "video" : "rewardedVideo");
    EXPECT_LE(sim.records().size(), AdSimulation::kKeptRecords);
    // The list may shrink to half when old records are dropped, so its exact size is not fixed.
    EXPECT_GE(sim.records().size(), AdSimulation::kKeptRecords / 2);
    EXPECT_EQ(sim.Count(AdService::Vendor, "Load"), loads);
    EXPECT_EQ(sim.Count(AdService::Vendor, "OnVendorAdLoaded"), loads);
    EXPECT_EQ(sim.Count(AdService::Vendor, "Initialize"), 1) << "dropped records still count";
    EXPECT_EQ(LastRecord().event, "OnVendorAdLoaded");
    EXPECT_EQ(LastRecord().detail.view(), "video");
    // Records made in the same frame share a time, hence less or equal.
    for (std::size_t i = 1; i < sim.records().size(); ++i)
        ASSERT_LE(sim.records()[i - 1].time, sim.records()[i].time) << "oldest first";
}

// A detail longer than a record holds is cut there; the log line keeps what it can.
TEST_F(AdSimulationTest, ALongIdIsCutInItsRecordButStillServed) {
    const std::string id(100, 'p');
    AdSettings s = Settings();
    // The id has to be a known placement, or the load would be answered with INVALID_ARGUMENT.
    s.vendorPlacements.emplace_back(id, AdKind::Interstitial);
    sim.SetSettings(s);
    StartVendor();
    LoadVendor(id.c_str());
    EXPECT_EQ(listener.heard.back(), "loaded " + id) << "the listener hears the whole id";
    EXPECT_TRUE(LastRecord().detail.cut());
    // The record keeps the front of the id, as many characters as its capacity allows.
    EXPECT_EQ(LastRecord().detail.view(), id.substr(0, LastRecord().detail.capacity()));
}

// A listener that goes away while a batch is delivered hears no more of that batch.
TEST_F(AdSimulationTest, AListenerForgottenDuringADeliveryHearsNoMoreOfIt) {
    struct Leaving : Listener {
        AdSimulation* sim = nullptr;
        void OnVendorAdLoaded(std::string_view id) override {
            // The base records the callback first, so the list shows the one that was heard before
            // leaving.
            Listener::OnVendorAdLoaded(id);
            sim->vendor().Forget(this);
        }
    } leaving;
    leaving.sim = &sim;
    sim.vendor().Initialize("4511023", false, &leaving);
    Frames(61);
    sim.vendor().Load("video", &leaving);
    // Asked for in the same frame as the other load and with the same latency, so both answers
    // fall due together.
    sim.vendor().Load("rewardedVideo", &leaving);
    Frames(61);
    EXPECT_EQ(leaving.heard, (std::vector<std::string>{"init", "loaded video"}));
}

TEST_F(AdSimulationTest, SameSeedSameOutcomes) {
    // Builds a whole simulation from the seed and returns all its listener heard, so two runs
    // share no state.
    auto run = [](std::uint64_t seed) {
        MemoryLog l;
        AdSettings s = Settings();
        // At one half the outcome of each load hangs on the random sequence.
        s.fill = 0.5;
        AdSimulation a(s, l, seed);
        Listener who;
        a.vendor().Initialize("4511023", false, &who);
        for (int i = 0; i < 61; ++i) a.Advance(1.0 / 60), a.Deliver();
        for (int k = 0; k < 20; ++k) {
            a.vendor().Load("video", &who);
            for (int i = 0; i < 61; ++i) a.Advance(1.0 / 60), a.Deliver();
        }
        return who.heard;
    };
    EXPECT_EQ(run(11), run(11));
    auto heard = run(11);
    // Both outcomes must occur among the 20 loads; a run of identical answers would match itself
    // without saying anything about the seed.
    EXPECT_NE(std::count(heard.begin(), heard.end(), "loaded video"), 0);
    EXPECT_NE(std::count(heard.begin(), heard.end(), "loadFailed video NO_FILL"), 0);
}

}  // namespace
}  // namespace lf
