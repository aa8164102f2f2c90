/*
 * Checks how materials store properties and keywords, and when renderers share a material or get
 * their own. Reading sharedMaterial hands out the object in the slot, so edits through it reach
 * the other users of that material. The first call to material replaces the slot with an instance
 * owned by that renderer, and later calls return the same one. Ownership decides what is destroyed
 * along with a renderer and whether a copied renderer has to make a new instance.
 */
#include <gtest/gtest.h>

#include "engine/base/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/render_test_support.h"

namespace {

using engine::Color;
using engine::Material;
using engine::MeshRenderer;
using engine::Object;
using engine::Ref;

class MaterialTest : public rwtest::RenderTest {
protected:
    MeshRenderer* MakeRenderer(const char* name, Material* shared) {
        auto* r = Object::Create(name)->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(shared);
        return r;
    }
};

TEST_F(MaterialTest, PropertiesHaveValuesOnlyOnceSetAndColoursAliasVectors) {
    Material m("Custom/Water");
    EXPECT_FALSE(m.HasProperty("_RippleSpeed"));
    // An unset property reads as zero, so HasProperty is the way to tell unset from a stored zero.
    EXPECT_EQ(m.GetVector("_RippleSpeed"), glm::vec4(0.0f));
    m.SetVector("_RippleSpeed", {0.2f, 0.05f, 0, 0});
    EXPECT_TRUE(m.HasProperty("_RippleSpeed"));
    EXPECT_EQ(m.GetColor("_RippleSpeed"), Color(0.2f, 0.05f, 0, 0));
    // Without a name, SetColor writes the "_Color" property. Colours and vectors share storage, so
    // either getter can read it.
    m.SetColor({1, 0, 0, 1});
    EXPECT_EQ(m.GetVector("_Color"), glm::vec4(1, 0, 0, 1));
    m.SetFloat("_Glossiness", 0.5f);
    // Names and IDs reach the same property. An ID is stable for a given name and differs between
    // these two names.
    EXPECT_FLOAT_EQ(m.GetFloat(engine::Shader::PropertyToID("_Glossiness")), 0.5f);
    EXPECT_EQ(engine::Shader::PropertyToID("_Glossiness"),
              engine::Shader::PropertyToID("_Glossiness"));
    EXPECT_NE(engine::Shader::PropertyToID("_Glossiness"), engine::Shader::PropertyToID("_Color"));
}

TEST_F(MaterialTest, TextureSlotsReadNoneOnceTheTextureIsDestroyed) {
    Material m;
    auto* texture = engine::Texture2D::New(1, 1);
    m.SetMainTexture(texture);
    EXPECT_EQ(m.mainTexture(), texture);
    // The immediate form takes effect without a Frame. The slot then reads as null instead of
    // dangling, yet the property still counts as set.
    engine::DestroyImmediate(texture);
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_TRUE(m.HasProperty("_MainTex"));
}

TEST_F(MaterialTest, KeywordsAreASet) {
    Material m;
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_EMISSION");
    m.EnableKeyword("_NORMALMAP");
    EXPECT_EQ(m.keywords(), (std::vector<std::string>{"_EMISSION", "_NORMALMAP"}));
    m.DisableKeyword("_EMISSION");
    EXPECT_FALSE(m.IsKeywordEnabled("_EMISSION"));
}

TEST_F(MaterialTest, SharedMaterialChangesReachEveryRenderer) {
    Material* village = Material::New();
    village->SetName("Village");
    MeshRenderer* a = MakeRenderer("House A", village);
    MeshRenderer* b = MakeRenderer("House B", village);
    // Both renderers hold the same pointer, so an edit made through one is visible through the
    // other.
    a->sharedMaterial()->SetColor("_EmissionColor", Color::Red());
    EXPECT_EQ(b->sharedMaterial(), village);
    EXPECT_EQ(b->sharedMaterial()->GetColor("_EmissionColor"), Color::Red());
}

TEST_F(MaterialTest, MaterialMakesOneInstancePerRendererOnFirstAccess) {
    Material* water = Material::New();
    water->SetName("Water");
    water->SetColor(Color::Blue());
    MeshRenderer* a = MakeRenderer("Pipe A", water);
    MeshRenderer* b = MakeRenderer("Pipe B", water);

    // The first access copies the source, including its colour, and puts the copy in the slot, so
    // sharedMaterial returns the instance from here on.
    Material* instance = a->material();
    EXPECT_NE(instance, water);
    EXPECT_EQ(instance->name(), "Water (Instance)");
    EXPECT_EQ(instance->color(), Color::Blue());
    EXPECT_EQ(a->material(), instance);
    EXPECT_EQ(a->sharedMaterial(), instance);
    EXPECT_TRUE(a->OwnsMaterial(instance));

    // Writing to the instance leaves the source untouched, and the second renderer keeps the
    // source until it asks for an instance itself.
    instance->SetVector("_RippleSpeed", {0.2f, 0.05f, 0, 0});
    EXPECT_FALSE(water->HasProperty("_RippleSpeed"));
    EXPECT_EQ(b->sharedMaterial(), water);
    EXPECT_NE(b->material(), instance);
}

TEST_F(MaterialTest, InstancesDieWithTheirRendererAndEmptySlotsGetADefault) {
    MeshRenderer* r = MakeRenderer("Plain", nullptr);
    // With an empty slot there is nothing to copy, so the instance is made from a default material
    // and the caller never gets null here.
    Material* instance = r->material();
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(instance->name(), "Default-Material (Instance)");
    const Ref<Material> ref(instance);
    // Destroying the object also destroys the instance its renderer owns, once the next Frame has
    // run.
    engine::Destroy(&r->gameObject());
    Frame();
    EXPECT_FALSE(ref);
}

TEST_F(MaterialTest, ATemplateCopyMakesItsOwnInstance) {
    Material* shared = Material::New();
    Object* prefab = Object::CreateTemplate("Part");
    auto* original = prefab->AddComponent<MeshRenderer>();
    original->SetSharedMaterials({shared, shared});
    // Only the first slot is replaced: the template now holds its instance in slot 0 and the
    // shared material in slot 1.
    Material* template_instance = original->material();
    auto* copy = engine::Instantiate(*prefab)->GetComponent<MeshRenderer>();
    EXPECT_EQ(copy->materialCount(), 2u);
    // The copy takes over the slot contents but not the ownership. That is why material makes a
    // new instance below instead of handing out the template's.
    EXPECT_EQ(copy->sharedMaterial(), template_instance);
    Material* own = copy->material();
    EXPECT_NE(own, template_instance);
    EXPECT_TRUE(copy->OwnsMaterial(own));
    EXPECT_FALSE(copy->OwnsMaterial(template_instance));
    // Asking for the whole list gives each slot an instance. Slot 0 already has an owned one and
    // keeps it; slot 1 still held the shared material and gets a new one.
    const auto all = copy->materials();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], own);
    EXPECT_NE(all[1], shared);
}

}  // namespace
