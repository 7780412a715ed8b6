#include "app/game_host.h"

#include "app/autoplay.h"
#include "app/frame_timing.h"
#include "content/content.h"
#include "content/names.h"
#include "engine/audio/audio_system.h"
#include "engine/core/catalogue.h"
#include "engine/physics/physics_world.h"
#include "engine/render/headless_graphics.h"
#include "engine/replay/input_replayer.h"
#include "engine/ui/ad_overlay.h"
#include "engine/ui/font_metrics.h"
#include "engine/ui/ui_system.h"
#include "engine/window/window_system.h"
#include "game/core/bandit_params.h"
#include "game/core/garage_values.h"
#include "game/core/saved_keys.h"
#include "game/core/saved_progress.h"
#include "game/menus/full_screen_setting.h"
#include "game/menus/settings.h"
#include "platform/format.h"
#include "platform/prefs.h"

namespace lf::app {

GameHost::GameHost(const RuntimeServices& services, const HostOptions& options)
    : options_(options),
      catalogue_(std::make_unique<Catalogue>()),
      runtime_(std::make_unique<Runtime>(services)) {
    if (!services.resourceDir.empty())
        catalogue_->Load(services.resourceDir + "/locale", services.log);
    runtime_->SetTexts(catalogue_.get());
    ChooseLanguage();
}

// --lang for this run; else the player's choice from the settings; else the system's.
void GameHost::ChooseLanguage() {
    Catalogue& c = *catalogue_;
    const char* from = "the system";
    const int asked = options_.language.empty() ? -1 : c.Find(options_.language);
    const int stored = runtime_->prefs().GetInt(SavedKeys::Language, -1);
    const int count = static_cast<int>(c.languages().size());
    if (!options_.language.empty() && asked < 0) {
        optionError_ = "--lang " + options_.language + ": the game speaks";
        for (const Language& l : c.languages()) optionError_ += " " + std::string(l.code);
    }
    if (asked >= 0) {
        c.SetLanguage(asked);
        from = "--lang";
    } else if (stored >= 0 && stored < count) {
        c.SetLanguage(stored);
        from = "the settings";
    } else {
        c.SetLanguage(c.Choose(options_.systemLanguages));
    }
    const Language& shown = c.languages()[static_cast<std::size_t>(c.language())];
    runtime_->log().Info("texts: " + std::string(shown.code) + " (" + std::string(shown.name) +
                         "), from " + from);
}

GameHost::~GameHost() {
    if (runtime_) runtime_->Shutdown();
}

bool GameHost::AddBackends(const WindowOptions* window, App* app, std::string* error) {
    Runtime& rt = *runtime_;
    timing_ = &rt.AddSubsystem(std::make_unique<FrameTiming>());  // first: a frame's whole cost
    auto& physics = rt.AddSubsystem(std::make_unique<PhysicsWorld>());
    rt.SetPhysics(&physics);
    if (!options_.headless && window) {
#if LANEFIRE_HAS_WINDOW
        // Straight into the stored mode, rather than a window that then fills the screen.
        WindowOptions opening = *window;
        opening.fullscreen = opening.fullscreen || StoredFullScreen(rt.prefs());
        window_ = WindowSystem::Open(rt, opening, app, error);
        if (!window_) return false;
#else
        if (error) *error = "this build has no window";
        return false;
#endif
    } else {
        auto& graphics = rt.AddSubsystem(std::make_unique<HeadlessGraphics>(app));
        rt.SetGraphics(&graphics);
    }
    if (playBack_) {
        // Where the window delivers its input, so the recorded input reaches the frame there.
        replayer_ = &rt.AddSubsystem(
            std::make_unique<InputReplayer>(rt, *playBack_, [&rt](int width, int height) {
                rt.graphics().SetScreenSize(width, height);
                if (auto* ui = rt.GetSubsystem<UiSystem>())
                    ui->SetScreenSize({float(width), float(height)});
            }));
    }
    if (options_.autoplay)
        Autoplay::Install(rt, options_.consent);  // before the interface: its taps reach it
    UiSystem& ui = UiSystem::Install(rt);
    std::string fontError;
    const std::string fontDir = InterfaceFontDir(rt.resourceDir());
    if (auto fonts = FontMetrics::Load(fontDir, InterfaceGlyphs(rt.texts()), &fontError))
        ui.SetFonts(std::move(fonts));
    else
        rt.log().Warning("interface: " + fontError + "; texts are laid out by rough widths");
    if (!window_) ui.SetScreenSize({float(options_.width), float(options_.height)});
    ui.SetSafeArea({float(options_.safeTop), float(options_.safeBottom), 0, 0});
    AudioOptions audio;
    audio.headless = options_.headless;
    // A headless run has no sound device: nobody would hear it, and without one no music
    // track is ever made.
    audio.openDevice = options_.audioDevice && !options_.headless;
    audio.openAfterFirstFrame = true;
    audio.log = &rt.log();
    AudioSystem::Install(rt, audio);
    AdSettings ads = options_.ads;
    ads.finishByThemselves = options_.adsFinishByThemselves.value_or(options_.headless);
    ads.vendorPlacements = {{std::string(content::kVendorInterstitialZone), AdKind::Interstitial},
                            {std::string(content::kVendorRewardedZone), AdKind::Rewarded}};
    AdOverlay::Install(rt, std::move(ads), options_.adSeed);
    return true;
}

void GameHost::Run(std::optional<std::uint64_t> frames, std::function<void()> finished) {
    if (replayer_) frames = playBack_->frameCount();  // a recording plays all its frames
    auto done = [this, finished = std::move(finished)] {
        if (timing_) timing_->Finish();
        if (finished) finished();
    };
    if (replayer_ && *frames == 0) {  // a recording without a frame: nothing to play
        done();
        return;
    }
#if LANEFIRE_HAS_WINDOW
    if (window_) {
        RunInWindow(frames, std::move(done));
        return;
    }
#endif
    RunHeadless(frames.value_or(0));
    done();
}

#if LANEFIRE_HAS_WINDOW
// The window's own loop, at the display's pace, or in frames of kHeadlessFrame when a count is
// given; a recording's frames each last as recorded. In a browser it returns at once, and the
// page calls `done` after the last frame.
void GameHost::RunInWindow(std::optional<std::uint64_t> frames, std::function<void()> done) {
    std::function<double()> nextDelta;
    if (replayer_) nextDelta = [r = replayer_] { return r->NextDelta(); };
    window_->Run(frames.value_or(0), frames ? kHeadlessFrame : 0.0, std::move(done),
                 std::move(nextDelta));
}
#endif

// Frames as fast as the machine allows, of kHeadlessFrame each (a recording's: as recorded),
// until the game quits or `limit` have run (0: no limit).
void GameHost::RunHeadless(std::uint64_t limit) {
    for (std::uint64_t i = 0; (limit == 0 || i < limit) && !runtime_->quitRequested(); ++i)
        runtime_->Tick(replayer_ ? replayer_->NextDelta() : kHeadlessFrame);
}

bool GameHost::RegisterGame(std::string* error) {
    // The decimal separator comes from the system's locale, which is read (from files, into new
    // memory) the first time a number is written out: at the start, not at a run's first record.
    DecimalSeparator();
    if (!RegisterBanditParams(*runtime_, error)) return false;
    const int playerCars = static_cast<int>(content::kPlayerCars.size());
    if (!RegisterGarageValues(*runtime_, playerCars, error)) return false;
    content::ContentOptions content;
    content.developer = options_.developer;
    content.startup.market = options_.market;
    content::RegisterContent(*runtime_, content);
    ClampSavedProgress(*runtime_, playerCars);
    if (options_.quality) runtime_->prefs().SetInt(SavedKeys::Quality, *options_.quality);
    if (options_.fullScreen) StoreFullScreen(runtime_->prefs(), true);
    ApplyStoredSettings(*runtime_);
    // The decimal separator is read from the locale at its first use: now, not at the first
    // distance shown in FREE RIDE, where loading the locale would take memory in play.
    DecimalSeparator();
    return true;
}

bool GameHost::StoreLevel(int level, std::string* error) {
    const int rows = BanditParams::Instante(*runtime_).levelCount();
    if (level < 0 || level > rows) {
        if (error)
            *error = "--level " + std::to_string(level) + ": choose 0 (the first level) to " +
                     std::to_string(rows - 1) + " (the last), or " + std::to_string(rows) +
                     " for FREE RIDE, the endless road after them";
        return false;
    }
    runtime_->prefs().SetInt(StaticParams::CurrentLevel, level);
    return true;
}

}  // namespace lf::app
