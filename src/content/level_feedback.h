#pragma once
// What the level's interface shows of the fight beyond its bars: the markers over the bandits
// and the boss, the red edge of a hit taken, the low-health warning on the health bar, and the
// banner of the boss's arrival.

#include "platform/object.h"

namespace lf {
class Canvas;
class DamageFeedback;
class Engine;
class Slider;
}  // namespace lf

namespace lf::content {

// Under the interface's bars and controls: the enemy markers and the red edge. Build it first;
// the health bar, built after it, joins the feedback through WatchHealthBar.
DamageFeedback& BuildFightOverlay(Engine& engine, Canvas& canvas);
void WatchHealthBar(DamageFeedback& feedback, Slider& health);
// Over the road, under the panels: the boss's banner.
void BuildBossBanner(Engine& engine, Transform& root);

}  // namespace lf::content
