#pragma once
// The garage's strip of links: rate the game, more games, the maker's two pages, and free
// coins for a rewarded video.

namespace lf {
class Engine;
class Transform;
}  // namespace lf

namespace lf::content {

// Fills `area` (a rectangle along the bottom of the garage) with the links panel.
void BuildLinksPanel(Engine& e, Transform& area);

}  // namespace lf::content
