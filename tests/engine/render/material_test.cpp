// Shared materials versus a renderer's own copy, and when a material draws blended.

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace lf {
namespace {

using test::RenderTest;

class MaterialTest : public RenderTest {
  protected:
    // Each call makes a new object, so passing the same pointer twice gives two renderers that
    // share one material.
    MeshRenderer& Renderer(std::shared_ptr<Material> m) {
        return Make("R").AddComponent<MeshRenderer>(Mesh::Box({1, 1, 1}), std::move(m));
    }
};

TEST_F(MaterialTest, ChangingASharedMaterialChangesEveryRendererDrawnWithIt) {
    auto paint = Material::Create("Paint", Color::red());
    MeshRenderer& a = Renderer(paint);
    MeshRenderer& b = Renderer(paint);
    a.sharedMaterial()->setColor(Color::blue());
    // Both renderers return the same address, so the colour set through one is the colour the
    // other draws with.
    EXPECT_EQ(b.sharedMaterial(), a.sharedMaterial());
    EXPECT_EQ(b.sharedMaterial()->color(), Color::blue());
}

TEST_F(MaterialTest, OwnCopyIsMadeOnceAndChangesNoOtherRenderer) {
    auto paint = Material::Create("Paint", Color::red());
    paint->setGlossiness(0.7f);
    MeshRenderer& a = Renderer(paint);
    MeshRenderer& b = Renderer(paint);
    // Taken before the copy is made, so the later comparison shows that neither copying nor
    // editing the copy touched the shared material's version.
    std::uint32_t sharedVersion = paint->version();

    // The first call makes the copy and switches this renderer to it; later calls return the same
    // object, so a reference kept by the caller stays the renderer's own.
    Material& own = a.material();
    EXPECT_TRUE(a.hasOwnMaterial());
    EXPECT_NE(&own, paint.get());
    EXPECT_NE(own.id(), paint->id());
    EXPECT_EQ(own.color(), Color::red());
    EXPECT_FLOAT_EQ(own.glossiness(), 0.7f);
    EXPECT_EQ(own.name(), "Paint (Instance)");
    EXPECT_EQ(&a.material(), &own);       // made once
    EXPECT_EQ(a.sharedMaterial(), &own);  // and it is what this renderer draws

    own.setColor(Color::green());
    EXPECT_EQ(paint->color(), Color::red());
    EXPECT_EQ(b.sharedMaterial()->color(), Color::red());
    EXPECT_EQ(paint->version(), sharedVersion);

    // A later change of the shared material no longer reaches the copy.
    paint->setColor(Color::white());
    // The renderer still draws its own green copy, although the shared paint is now white.
    EXPECT_EQ(a.sharedMaterial()->color(), Color::green());
}

TEST_F(MaterialTest, SettingASharedMaterialDropsTheOwnCopy) {
    MeshRenderer& a = Renderer(Material::Create("One", Color::red()));
    // This makes the own copy that the next assignment has to discard, along with its green.
    a.material().setColor(Color::green());
    auto other = Material::Create("Two", Color::blue());
    a.setSharedMaterial(other);
    EXPECT_FALSE(a.hasOwnMaterial());
    EXPECT_EQ(a.sharedMaterial(), other.get());
    // Dropping the old copy does not stop a new one: material() copies again, this time from the
    // blue material, and nothing of the green remains.
    EXPECT_NE(&a.material(), other.get());  // asking again copies the new one
    EXPECT_EQ(a.material().color(), Color::blue());
}

TEST_F(MaterialTest, OwnCopyWithoutAnyMaterialIsAPlainWhiteOne) {
    MeshRenderer& r = Make("Bare").AddComponent<MeshRenderer>();
    EXPECT_EQ(r.sharedMaterial(), nullptr);
    // With nothing to copy from, material() makes a material instead of failing, so callers can
    // use the reference without checking for one first.
    EXPECT_EQ(r.material().color(), Color::white());
    EXPECT_EQ(r.material().kind(), MaterialKind::Lit);
}

TEST_F(MaterialTest, CopyKeepsTheTextureAndEveryChangeBumpsTheVersion) {
    auto tex = std::make_shared<Texture>(2, 2);
    Material m("M");
    m.setMainTexture(std::shared_ptr<const Texture>(tex));
    Material copy(m);
    // The copy points to the same texture object; the pixels are not duplicated.
    EXPECT_EQ(copy.mainTexture(), tex.get());
    // Read from the copy itself, so the test assumes nothing about the version a copy starts with.
    std::uint32_t v = copy.version();
    copy.setTextureScale({2, 2});
    copy.setKind(MaterialKind::Unlit);
    copy.setEmission(3.0f);  // clamped
    // Three setters ran, so the version must have risen by three at least. Setting the emission to
    // 3 counts as a change even though 1 is what gets stored.
    EXPECT_GE(copy.version(), v + 3);
    EXPECT_FLOAT_EQ(copy.emission(), 1.0f);
}

TEST(MaterialBlend, OpacityIsHonouredWhateverTheBlendMode) {
    struct Case {
        BlendMode blend;
        float alpha;
        bool transparent;
    };
    for (Case c :
         {Case{BlendMode::Opaque, 1.0f, false}, Case{BlendMode::Opaque, 0.5f, true},
          Case{BlendMode::Transparent, 1.0f, true}, Case{BlendMode::Additive, 1.0f, true}}) {
        auto m = Material::Create("M", {1, 0, 0, c.alpha}, MaterialKind::Lit, c.blend);
        EXPECT_EQ(m->transparent(), c.transparent)
            << static_cast<int>(c.blend) << " alpha " << c.alpha;
    }
}

}  // namespace
}  // namespace lf
