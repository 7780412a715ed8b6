#pragma once
// Generic actions that interface buttons are wired to: the time scale, links, analytics events,
// quitting and direct ad calls.

#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

namespace lf {

class Utils2 : public Component {
  public:
    // Time scale 1, then after 2.1 s of game time the scene at build index id.
    void LoadScene(int id);
    void TimeScale(float scale);
    void OpenUrl(std::string_view url);
    // This app's page in the store.
    void OpenGameUrl();
    void Analytics(std::string_view name);
    void Quit();
    // The ad manager's direct show by number, when there is an ad manager.
    void ShowAds(int id);
    void SetStatus(std::string_view) {}
    void ShowTestAds() {}

    static constexpr float kLoadDelay = 2.1f;

  private:
    Routine LoadAfterDelay(int id);
};

}  // namespace lf
