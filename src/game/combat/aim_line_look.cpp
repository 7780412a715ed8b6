/*
 * Restyles the line on enabling and whenever the engine's palette differs from the one last
 * applied.
 */
#include "game/combat/aim_line_look.h"

#include "game/core/palettes.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace lf {

void AimLineLook::LateUpdate() {
    if (applied_ != engine().graphics().palette()) Apply();
}

void AimLineLook::Apply() {
    LineRenderer* drawn = line.get();
    // With no line, applied_ keeps its old value, so LateUpdate tries again while the palettes
    // differ.
    if (!drawn) return;
    applied_ = engine().graphics().palette();
    const CuePalette& p = PaletteOf(applied_);
    const bool enemy = role == Role::Enemy;
    Color c = enemy ? p.banditLine : p.playerLine;
    drawn->startColor = {c.r, c.g, c.b, startAlpha};
    drawn->endColor = {c.r, c.g, c.b, endAlpha};
    drawn->dashLength = enemy ? kDash : 0.0f;
    drawn->dashGap = enemy ? kGap : 0.0f;
}

}  // namespace lf
