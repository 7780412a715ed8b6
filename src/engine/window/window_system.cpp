/*
 * Holds the part of the game window that both backends share. Open has the backend's Create make
 * the context and the renderer, then gives the renderer and the window to the runtime. The backend
 * reports sizes through SetDrawableSize, which needs the renderer to exist already, and calls Step
 * until Done ends the run.
 */
#include "engine/window/window_system.h"

#include "engine/core/runtime.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace lf {

WindowSystem* WindowSystem::Open(Runtime& runtime, const WindowOptions& options, App* app,
                                 std::string* error) {
    std::unique_ptr<WindowSystem> w(new WindowSystem(runtime, app));
    if (!w->Create(options, error)) return nullptr;
    runtime.SetGraphics(w->renderer_.get());
    return &runtime.AddSubsystem(std::move(w));
}

void WindowSystem::SetDrawableSize(int width, int height, float pointScaleX, float pointScaleY) {
    drawableW_ = width > 0 ? width : 1;
    drawableH_ = height > 0 ? height : 1;
    pointScaleX_ = pointScaleX;
    pointScaleY_ = pointScaleY;
    renderer_->SetDrawableSize(drawableW_, drawableH_);
    runtime_.inputDelivery().Screen(drawableW_, drawableH_);
    // A replay lays the interface out at the recorded size.
    if (ui_ && !runtime_.inputDelivery().replaying())
        ui_->SetScreenSize({static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

void WindowSystem::ConnectUi() {
    if (uiLooked_) return;
    uiLooked_ = true;
    // The window opens before the UiSystem is installed, so the search waits until this call and
    // is made once, whether it finds one or not.
    ui_ = runtime_.GetSubsystem<UiSystem>();
    renderer_->SetUiDrawList(ui_ ? &ui_->drawList() : nullptr);
    if (ui_ && !runtime_.inputDelivery().replaying())
        ui_->SetScreenSize({static_cast<float>(drawableW_), static_cast<float>(drawableH_)});
}

// Known fingers are looked up first, so a repeated start keeps its slot. With all ten slots taken,
// a new finger gets -1.
int WindowSystem::FingerSlot(std::int64_t fingerId, bool allocate) {
    for (int i = 0; i < kFingers; ++i)
        if (fingerUsed_[i] && fingers_[i] == fingerId) return i;
    if (!allocate) return -1;
    for (int i = 0; i < kFingers; ++i) {
        if (!fingerUsed_[i]) {
            fingerUsed_[i] = true;
            fingers_[i] = fingerId;
            return i;
        }
    }
    return -1;
}

bool WindowSystem::Done() const {
    return quit_ || runtime_.quitRequested() || (maxFrames_ != 0 && frames_ >= maxFrames_);
}

void WindowSystem::Step() {
    // Read even when another delta is used, so the clock never builds up a long gap.
    double dt = FrameDelta();
    runtime_.Tick(nextDelta_ ? nextDelta_() : fixedDelta_ > 0 ? fixedDelta_ : dt);
    ++frames_;
}

bool WindowSystem::SaveScreenshot(const std::string& path, std::string* error) {
    renderer_->Render(false);
    return renderer_->WriteScreenshot(path, error);
}

void WindowSystem::SceneUnloading() {
    renderer_->SceneUnloading();
}

}  // namespace lf
