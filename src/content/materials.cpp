// Builds the shared world materials once: paints, trim, lamps, road and scenery.
#include "content/materials.h"

namespace lf::content {

namespace {

// Returns a new material on each call, so a caller can go on to change it, as the coin and the
// pick-up do with their emission.
std::shared_ptr<Material> Paint(const char* name, Color c, float gloss = 0.55f) {
    auto m = Material::Create(name, c);
    m->setGlossiness(gloss);
    return m;
}

// Fills every field of WorldMaterials. A material added to the struct must be created here too, or
// its pointer stays null.
WorldMaterials Build() {
    WorldMaterials w;
    // White base, so the colours stored in the mesh come through untinted; the asphalt, scenery,
    // lamps and glow do the same.
    w.trim = Material::Create("Trim", Color::white());
    w.trim->setGlossiness(0.6f);
    w.lamps = Material::Create("Lamps", Color::white(), MaterialKind::Unlit);
    w.asphalt = Material::Create("Asphalt", Color::white());
    w.asphalt->setGlossiness(0.05f);
    w.scenery = Material::Create("Scenery", Color::white());
    w.scenery->setGlossiness(0.08f);
    w.glow = Material::Create("Glow", Color::white(), MaterialKind::Unlit);

    w.paintSprinter = Paint("Paint Sprinter", {0.98f, 0.74f, 0.10f}, 0.7f);
    w.paintMuscle = Paint("Paint Muscle", {0.80f, 0.10f, 0.12f}, 0.7f);
    w.paintRally = Paint("Paint Rally", {0.16f, 0.45f, 0.92f}, 0.6f);
    w.paintBrute = Paint("Paint Brute", {0.22f, 0.30f, 0.24f}, 0.35f);
    w.paintBandit = Paint("Paint Bandit", {0.13f, 0.13f, 0.15f}, 0.5f);
    // Light, so that a paint job (multiplied by it) keeps its colours.
    w.paintBoss = Paint("Paint Boss", {0.86f, 0.84f, 0.80f}, 0.3f);

    w.charred = Paint("Charred", {0.16f, 0.14f, 0.13f}, 0.05f);
    w.coin = Paint("Coin", {1.0f, 0.78f, 0.18f}, 0.9f);
    // Emission adds light of its own, so the coin still stands out in shadow.
    w.coin->setEmission(0.35f);
    w.healthBar = Material::Create("Health Bar", Color::green(), MaterialKind::Unlit);
    w.barBacking = Material::Create("Bar Backing", {0.05f, 0.05f, 0.07f}, MaterialKind::Unlit);
    w.pickup = Paint("Health Pick-up", {0.25f, 0.9f, 0.4f}, 0.6f);
    w.pickup->setEmission(0.3f);
    w.aimMarker = Material::Create("Aim Marker", {1.0f, 0.25f, 0.2f, 0.85f}, MaterialKind::Unlit,
                                   BlendMode::Transparent);
    // Additive blending brightens the vehicle underneath instead of painting over it, so its shape
    // still shows through the flash.
    w.hitFlash =
        Material::Create("Hit Flash", {1, 1, 1, 0.55f}, MaterialKind::Unlit, BlendMode::Additive);
    w.shockRing = Material::Create("Shock Ring", {1.0f, 0.72f, 0.35f, 0.85f}, MaterialKind::Unlit,
                                   BlendMode::Additive);
    w.paintTraffic = Paint("Paint Traffic", {0.85f, 0.85f, 0.82f}, 0.5f);
    return w;
}

}  // namespace

// The set is built on the first call and lives until the program ends. The reference is const but
// the materials behind its pointers are not: changing one here changes everything that shares it.
const WorldMaterials& Materials() {
    static const WorldMaterials materials = Build();
    return materials;
}

}  // namespace lf::content
