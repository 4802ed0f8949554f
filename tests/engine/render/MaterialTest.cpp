/*
 * Checks how values set in code or read from content reach what a renderer reports as drawn. A
 * value is looked up in layers: a block for one material index, then the renderer-wide block, then
 * the material, which may be the renderer's own instance. Further tests cover mesh bounds under a
 * transform, line interpolation, quality levels that select a render pipeline, and the record a
 * visual effect keeps of calls made on it. They share the test world, which creates objects, holds
 * content written as JSON and collects the log messages that several tests count.
 */
#include <gtest/gtest.h>

#include "engine/content/Assets.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
class MaterialTest : public Testing::WorldTest {};
}  // namespace

TEST_F(MaterialTest, PropertyBlockSetGetClearAndUnsetValues) {
    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    // Unset values read as zero: an unset colour is transparent black.
    EXPECT_EQ(block.GetColor("_BaseColor"), Color(0, 0, 0, 0));
    EXPECT_EQ(block.GetFloat("_AnimationTime"), 0.0f);
    EXPECT_EQ(block.GetTexture("_MainTex"), nullptr);

    // A property name maps to one stable id, so a value written by id can be read by name and the
    // other way round. The checks below cross the two forms on purpose.
    int id = Shader::PropertyToID("_BaseColor");
    EXPECT_EQ(id, Shader::PropertyToID("_BaseColor"));
    EXPECT_NE(id, Shader::PropertyToID("_FogColor"));
    block.SetColor(id, Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(block.GetColor("_BaseColor"), Color(1, 0.5f, 0.25f, 1));
    // Colours and vectors share one store.
    EXPECT_EQ(block.GetVector("_BaseColor"), Vector4(1, 0.5f, 0.25f, 1));
    block.SetFloat("_AnimationTime", 0.75f);
    EXPECT_EQ(block.GetFloat(Shader::PropertyToID("_AnimationTime")), 0.75f);
    block.SetMatrix("_M", Matrix4x4::Translate({1, 2, 3}));
    EXPECT_EQ(block.GetMatrix("_M"), Matrix4x4::Translate({1, 2, 3}));
    Texture2D tex(2, 2);
    block.SetTexture("_MainTex", &tex);
    EXPECT_EQ(block.GetTexture("_MainTex"), &tex);

    block.Clear();
    EXPECT_TRUE(block.isEmpty());
    // Clearing removes the stored values but not the name's id: the id taken earlier is still
    // valid and now reads as unset.
    EXPECT_EQ(block.GetColor(id), Color(0, 0, 0, 0));
}

TEST_F(MaterialTest, RenderersSharingAMaterialKeepTheirOwnOverrides) {
    Material* shared = Material::Create("Lit", "Block");
    shared->SetColor("_BaseColor", Color::red);
    auto* a = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    auto* b = CreatePrimitive(PrimitiveType::Cube)->GetComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    MaterialPropertyBlock block;
    block.SetColor("_BaseColor", Color::green);
    a->SetPropertyBlock(block);
    // The renderer copied the block: later edits of the caller's block do not leak in.
    block.SetColor("_BaseColor", Color::blue);

    // The override changes what renderer a reports and nothing else: b, which has no block, falls
    // back to the shared material's red, and the material itself is not written to.
    EXPECT_EQ(a->GetRenderedColor("_BaseColor"), Color::green);
    EXPECT_EQ(b->GetRenderedColor("_BaseColor"), Color::red);
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color::red);
    EXPECT_FALSE(b->HasPropertyBlock());

    MaterialPropertyBlock out;
    // GetPropertyBlock replaces the caller's block instead of merging into it. Since b has no
    // overrides, the value put in here beforehand must be gone afterwards.
    out.SetFloat("_Stale", 1);
    b->GetPropertyBlock(out);
    EXPECT_TRUE(out.isEmpty());
    a->GetPropertyBlock(out);
    EXPECT_EQ(out.GetColor("_BaseColor"), Color::green);

    // An override for one material index wins over the renderer-wide one for that index only.
    MaterialPropertyBlock side;
    side.SetColor("_BaseColor", Color::white);
    a->SetPropertyBlock(side, 0);
    EXPECT_EQ(a->GetRenderedColor("_BaseColor", 0), Color::white);
    // No block was set for index 1, so the lookup falls back to the renderer-wide block and finds
    // green, not the material's red.
    EXPECT_EQ(a->GetRenderedColor("_BaseColor", 1), Color::green);
}

TEST_F(MaterialTest, MaterialLoadsFromContentAndInstancesAreCopies) {
    world.WriteContent("m/Sun.asset.json", R"({"type": "Engine.Material", "name": "Sun", "shader": "Unlit",
        "colors": [{"name": "_Color", "value": [1, 0.5, 0, 1]}], "floats": [{"name": "_Glow", "value": 2}]})");
    auto* m = Assets::Load<Material>("m/Sun.asset.json");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader, "Unlit");
    EXPECT_EQ(m->GetColor("_Color"), Color(1, 0.5f, 0, 1));
    // The shorthand color() reads the same value as the "_Color" property.
    EXPECT_EQ(m->color(), Color(1, 0.5f, 0, 1));
    EXPECT_EQ(m->GetFloat("_Glow"), 2.0f);
    EXPECT_FALSE(m->HasProperty("_Missing"));

    GameObject* go = CreatePrimitive(PrimitiveType::Sphere);
    auto* r = go->GetComponent<MeshRenderer>();
    r->SetSharedMaterial(m);
    // Asking for material() gives the renderer a copy of the shared material on the first call and
    // hands back that same copy afterwards. Code that only wants to read should use the shared
    // one, or it makes an instance as a side effect.
    Material* own = r->material();
    ASSERT_NE(own, m);
    EXPECT_EQ(own->name(), "Sun (Instance)");
    EXPECT_EQ(r->material(), own);
    own->SetFloat("_Glow", 5);
    EXPECT_EQ(m->GetFloat("_Glow"), 2.0f);
    // Once the instance exists the renderer draws with it, so the edit to 5 shows here while the
    // loaded material keeps 2.
    EXPECT_EQ(r->GetRenderedFloat("_Glow"), 5.0f);
}

TEST_F(MaterialTest, BoundsOfBuiltinMeshesFollowTheTransform) {
    GameObject* cube = CreatePrimitive(PrimitiveType::Cube);
    cube->transform()->SetPosition({1, 2, 3});
    cube->transform()->SetLocalScale({2, 2, 2});
    // The built-in cube is one unit wide, so a scale of 2 gives a size of 2 around the object's
    // position.
    Bounds b = cube->GetComponent<Renderer>()->bounds();
    EXPECT_EQ(b.center, Vector3(1, 2, 3));
    EXPECT_EQ(b.size(), Vector3(2, 2, 2));
    // The plane is 10 by 10 units and flat, so its height is exactly 0.
    EXPECT_EQ(CreatePrimitive(PrimitiveType::Plane)->GetComponent<Renderer>()->bounds().size(), Vector3(10, 0, 10));

    world.WriteContent("p/Box.prefab.json", R"({"objects": [{"id": 1, "name": "Box", "components": [
        {"type": "Engine.MeshFilter", "sharedMesh": "builtin/Quad.mesh"}, {"type": "Engine.MeshRenderer"}]}]})");
    auto* templ = Assets::Load<GameObject>("p/Box.prefab.json");
    ASSERT_NE(templ, nullptr);
    auto* filter = templ->GetComponent<MeshFilter>();
    ASSERT_NE(filter->mesh(), nullptr);
    // The content path resolves to the very mesh object that GetBuiltin returns, not to an equal
    // copy. Its primitive field holds the shape's enum number.
    EXPECT_EQ(filter->mesh(), Mesh::GetBuiltin(PrimitiveType::Quad));
    EXPECT_EQ(filter->mesh()->primitive, static_cast<int>(PrimitiveType::Quad));
}

TEST_F(MaterialTest, LineRendererPointsWidthsAndColours) {
    auto* line = world.Create("Line")->AddComponent<LineRenderer>();
    line->SetPositionCount(3);
    line->SetPosition(1, {1, 0, 0});
    line->SetPosition(2, {1, 2, 0});
    // With three positions the valid indices are 0 to 2. Index 3 logs one error and neither grows
    // the line nor changes its points.
    line->SetPosition(3, {9, 9, 9});
    EXPECT_EQ(world.logs().CountOf(LogType::Error), 1);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->GetPosition(2), Vector3(1, 2, 0));
    line->startWidth = 0.2f;
    line->endWidth = 0.0f;
    line->startColor = Color::white;
    line->endColor = Color(1, 1, 1, 0);
    // Width and colour run linearly from start to end: halfway from 0.2 to 0 is 0.1, and halfway
    // from alpha 1 to 0 is 0.5.
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.1f);
    EXPECT_FLOAT_EQ(line->ColorAt(0.5f).a, 0.5f);
}

TEST_F(MaterialTest, QualityLevelsSwitchPipelinesAndLogTheirNames) {
    auto* mainPipe = ScriptableObject::CreateInstance<RenderPipelineAsset>();
    mainPipe->SetName("MainPipeline");
    auto* introPipe = ScriptableObject::CreateInstance<RenderPipelineAsset>();
    introPipe->SetName("IntroPipeline");
    // This material is what gives the second pipeline its full-screen pass; the first is left
    // without one, so HasFullScreenPass is false at level 0.
    introPipe->fullScreenPassMaterial = Ref<Material>(Material::Create("Blit", "IntroBlit"));
    QualitySettings::SetLevels({{"Main", Ref<RenderPipelineAsset>(mainPipe)}, {"Intro", Ref<RenderPipelineAsset>(introPipe)}});

    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_FALSE(QualitySettings::renderPipeline()->HasFullScreenPass());
    QualitySettings::SetQualityLevel(1, true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(world.logs().Count("Render pipeline: IntroPipeline"), 1);
    EXPECT_EQ(QualitySettings::renderPipeline()->fullScreenPassMaterial->name(), "IntroBlit");
    // Choosing the level already in force is not counted as a change, so changeCount stays at 1.
    QualitySettings::SetQualityLevel(1, true);
    EXPECT_EQ(QualitySettings::changeCount(), 1);
    // Only levels 0 and 1 exist. An index outside the list logs one warning and leaves the current
    // level in place; it is not clamped to the last one.
    QualitySettings::SetQualityLevel(7);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(world.logs().CountOf(LogType::Warning), 1);
}

TEST_F(MaterialTest, VisualEffectKeepsPropertiesAndAHistory) {
    auto* vfx = world.Create("Wave")->AddComponent<VisualEffect>();
    // A new effect already holds one record, its initial event. Clearing it makes the history
    // indices below start at the first SetFloat.
    ASSERT_EQ(vfx->history().size(), 1u);
    EXPECT_EQ(vfx->history()[0].kind, VisualEffectRecord::Kind::InitialEvent);
    vfx->ClearHistory();

    vfx->SetFloat("Intensity", 1);
    vfx->SetInt("InstrumentSoundType", 2);
    vfx->SetBool("IsSelected", true);
    vfx->SetVector3("BoxOfset", {1, 2, 3});
    vfx->SendEvent("Play");
    vfx->SendEvent("Play");
    // The play rate is a plain field, so writing it adds no record. Four property sets and two
    // events make the six entries expected below.
    vfx->playRate = 0.5f;

    EXPECT_EQ(vfx->GetFloat("Intensity"), 1.0f);
    EXPECT_EQ(vfx->GetInt("InstrumentSoundType"), 2);
    EXPECT_TRUE(vfx->GetBool("IsSelected"));
    EXPECT_EQ(vfx->GetVector3("BoxOfset"), Vector3(1, 2, 3));
    // A property set with one type does not read as another.
    EXPECT_FALSE(vfx->HasFloat("InstrumentSoundType"));
    EXPECT_EQ(vfx->EventCount("Play"), 2);
    ASSERT_EQ(vfx->history().size(), 6u);
    EXPECT_EQ(vfx->history()[1].name, "InstrumentSoundType");
    // Records hold values as text: the integer 2 as "2" and the boolean as "True" with a capital.
    EXPECT_EQ(vfx->history()[1].value, "2");
    EXPECT_EQ(vfx->history()[2].value, "True");
    vfx->Stop();
    EXPECT_FALSE(vfx->isPlaying());
}
