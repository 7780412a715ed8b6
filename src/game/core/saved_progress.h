#pragma once
// Saved values outside their meaning (a save edited by hand, an old store read by a build with
// shorter tables) are brought back inside it when the game starts, each with a log line, and the
// value inside is stored: a negative balance reads as 0, a level as the first level or FREE
// RIDE, an upgrade step as none or every step the garage sells, a car number past the list (or a
// car not owned) as the first car, a record that is no distance as none and a music volume as
// the nearest volume. The game's own writes never leave these ranges.

namespace lf {

class Engine;

// Needs the tuning asset and the garage's values registered. Returns how many values it changed.
int ClampSavedProgress(Engine& engine, int playerCarCount);

}  // namespace lf
