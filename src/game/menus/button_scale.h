#pragma once
// A button that pulses: its rectangle grows to just over 1.15 and shrinks to just under 1, over
// and over, with an optional spark that crosses it diagonally, rests 2 s and crosses again. It
// runs on real time, so it goes on while the game is paused, and a long frame moves it no
// further than a frame of 0.017 s would. With the player's reduce motion on it holds still.

#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace lf {

class RectTransform;

class ButtonScale : public Component {
  public:
    Ref<RectTransform> rt;
    Ref<RectTransform> spark;  // optional
    float speedScale = 0;      // scale units per second
    float speedSpark = 0;      // units per second
    float point = 50;          // the spark runs from (-point, -point) until its x reaches point
    bool down = false;
    bool init = false;
    float t = 0;  // the spark's rest at the end of its run, real seconds
    static constexpr Vector3 loc{1, 1, 0};

    static constexpr float kLargest = 1.15f;
    static constexpr float kMaxStep = 0.017f;
    static constexpr float kSparkRest = 2;

    void Start() override;
    void Update() override;
    Routine Wait();

  private:
    void MoveSpark(float dt, float step);
};

}  // namespace lf
