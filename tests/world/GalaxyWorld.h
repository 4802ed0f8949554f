/*
 * Builds a complete galaxy scene before each test and gives the test short helpers to fill, enter
 * and inspect it. SetUp makes the services first, then the root with its states, the camera, the
 * UI and the galaxy manager, because each later part is set up with the earlier ones already in
 * the world. A test then makes systems, gathers them into a galaxy, and enters it, which names it
 * on the root and has the manager build its suns. The look-up helpers read those suns, so they
 * need an entered galaxy.
 */
#pragma once
// The galaxy view on a test world: the scheduler, a progress store, a root object with the galaxy
// state beneath it, the game camera, a UI root with a landscape and a portrait layout, a galaxy
// manager with a small sun template written as content, and galaxies of authored sun systems.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "audio/AudioEventTrigger.h"
#include "audio/AudioManager.h"
#include "engine/content/Assets.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/CanvasScaler.h"
#include "flow/GameHandler.h"
#include "flow/states/StateSunInfo.h"
#include "flow/states/StateSunSelect.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/CameraController.h"
#include "world/GalaxyManager.h"
#include "world/GalaxyObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace GalaxyTest {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using Zephyn::GalaxyManager;
using Zephyn::GalaxyObject;
using Zephyn::SunObject;
using Zephyn::SunSystem;
using Zephyn::SunSystemDataObject;

// FourSystems gives this id to its first system, the one that waits for nothing, so a test can
// refer to that system without spelling out the string.
constexpr const char* kFirstID = "01SunSystemKalimba_ba2d0fd9-7bb8-475f-8644-e06900da6464";

// Compares axis by axis, not by distance: points that differ by 0.0009 on all three axes are about
// 0.0016 apart and still count as near. A NaN on any axis makes the result false.
inline bool Near(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps && std::fabs(a.z - b.z) <= eps;
}

// The raw pointers held here refer to objects made in the test world and are never deleted by this
// class. They are null until SetUp has run.
class GalaxyWorld : public Engine::Testing::WorldTest {
protected:
    // One system of a galaxy: its data asset and its template (the template's root is never active).
    struct System {
        // Both members are plain pointers, so copying a System copies handles: every copy names
        // the same asset and template.
        SunSystemDataObject* data = nullptr;
        SunSystem* templ = nullptr;
    };

    void SetUp() override {
        // Cleared before the progress store is made, and again in TearDown, so cached save state
        // does not leak from one test into the next.
        Heddlow::SaveGameHandler::ClearCache();
        Engine::Haptics::ClearPlayed();
        // Set before the UI root is activated, so the scene starts in landscape; Portrait swaps
        // the two numbers later.
        Engine::Screen::SetSize(1920, 1080);
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        GameObject* store = world.Create("Progress");
        progress = store->AddComponent<Zephyn::ProgressHandler>();
        GameObject* audio = world.Create("AudioManager");
        // The object stays inactive while its component is added and configured, so the flag is
        // already set when it comes to life. The UI root and the galaxy manager below follow the
        // same pattern.
        audio->SetActive(false);
        audio->AddComponent<Zephyn::AudioManager>()->LogAudioEvents = true;
        audio->SetActive(true);

        GameObject* rootObject = world.Create("GameHandler");
        // The states go beneath the root before the handler is added to it, so they are already in
        // place when the handler arrives.
        world.Create("StateSunSelect", rootObject->transform())->AddComponent<Zephyn::StateSunSelect>();
        world.Create("StateSunInfo", rootObject->transform())->AddComponent<Zephyn::StateSunInfo>();
        root = rootObject->AddComponent<Zephyn::GameHandler>();

        GameObject* rig = world.Create("CameraRig");
        // The controller writes the camera's size every frame.
        rig->AddComponent<Zephyn::CameraController>()->SetOrthoSize(100.0f);
        GameObject* eye = world.Create("Camera", rig->transform());
        camera = eye->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        // Matches the size given to the controller, so its write leaves the view unchanged. The
        // size is half the visible height: 1080 pixels cover 200 units, or 5.4 pixels per unit.
        camera->orthographicSize = 100.0f;
        eye->transform()->SetPosition(Vector3(0, 0, -100));

        GameObject* ui = world.Create("UI");
        ui->SetActive(false);
        landscape = Layout(ui, "Landscape", {1920, 1080}, 0.5f);
        portrait = Layout(ui, "Portrait", {1080, 1920}, 0.75f);
        auto* handler = ui->AddComponent<Zephyn::UI::UIHandler>();
        // Both layouts must be assigned before the UI root is activated on the line after them.
        handler->uiLandscape = landscape;
        handler->uiPortrait = portrait;
        ui->SetActive(true);

        // Must come before the template is loaded by path further down.
        WriteSunTemplate();
        GameObject* manager = world.Create("GalaxyManager");
        manager->SetActive(false);
        galaxy = manager->AddComponent<GalaxyManager>();
        GameObject* line = world.Create("SunConnection", manager->transform());
        galaxy->lineRenderer = line->AddComponent<Engine::LineRenderer>();
        galaxy->sunObjectTemplate = Engine::Assets::Load<SunObject>("world/Sun.prefab.json");
        manager->SetActive(true);
        // A fatal failure in SetUp keeps the test body from running, so tests may use the manager
        // and its template without checking them again.
        ASSERT_EQ(GalaxyManager::Instance(), galaxy);
        ASSERT_NE(galaxy->sunObjectTemplate.get(), nullptr);
        world.Step();  // the root's start-up and the camera's set-up
    }
    void TearDown() override { Heddlow::SaveGameHandler::ClearCache(); }

    // Each layout's reference resolution equals the screen in its own orientation. Width and
    // height ratios are then both 1, and the match weight only matters on a screen of another
    // shape.
    Zephyn::UI::UIGroupBase* Layout(GameObject* parent, const std::string& name, Vector2 reference, float match) {
        GameObject* go = world.Create(name, parent->transform());
        auto* scaler = go->AddComponent<Engine::CanvasScaler>();
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
        return go->AddComponent<Zephyn::UI::UIGroupBase>();
    }

    // Writes the two materials, the two cues and the sun prefab that names them by path. A path
    // changed in one place must be changed in the other.
    void WriteSunTemplate() {
        world.WriteContent("world/Locked.asset.json", MaterialJson("Locked", "[0.5, 0.5, 0.5, 1]"));
        world.WriteContent("world/Transition.asset.json", MaterialJson("Transition", "[1, 1, 1, 1]"));
        world.WriteContent("world/cues/SunUnlock.asset.json", Cue("SunUnlock"));
        world.WriteContent("world/cues/VictoryLap.asset.json", Cue("VictoryLap"));
        // The lap's curve is flat at 1, so the whole lap runs 200 degrees per second faster; the
        // bounces are straight lines from 0 to 1.
        const std::string line = R"({"keys": [{"time": 0, "value": 0, "inTangent": 1, "outTangent": 1},
                                              {"time": 1, "value": 1, "inTangent": 1, "outTangent": 1}]})";
        // Each ref is the id of an object or a component within this prefab, and both share one
        // numbering. For example, 12 is the mesh renderer on Body while 3 is the Holder object
        // itself. Body starts on the same locked material that the sun is given for its locked
        // look.
        world.WriteContent("world/Sun.prefab.json", R"({"objects": [{
            "id": 1, "name": "Sun",
            "components": [{"type": "Zephyn.SunObject", "id": 2,
                "sunRenderer": {"ref": 12}, "sunBackgroundRenderer": {"ref": 22},
                "sunColorTransitionMaterial": "world/Transition.asset.json",
                "sunColorLockedMaterial": "world/Locked.asset.json",
                "audioEventUnlock": "world/cues/SunUnlock.asset.json",
                "audioVictoryLap": "world/cues/VictoryLap.asset.json",
                "sunGFXHolder": {"ref": 3}, "sunGFX": {"ref": 5}, "orbitSun": {"ref": 41},
                "selectedParticles": {"ref": 32},
                "victoryLapCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]},
                "selectBounceCurve": )" + line + R"(, "deSelectCurve": )" + line + R"(}],
            "children": [
                {"id": 3, "name": "Holder", "components": [], "children": [
                    {"id": 5, "name": "GFX", "components": [], "children": [
                        {"id": 10, "name": "Body", "components": [{"type": "Engine.MeshRenderer", "id": 12,
                            "sharedMaterials": ["world/Locked.asset.json"]}]},
                        {"id": 20, "name": "Glow", "components": [{"type": "Engine.MeshRenderer", "id": 22}]},
                        {"id": 30, "name": "Sparkle", "components": [{"type": "Engine.VisualEffect", "id": 32,
                            "initialEventName": ""}]}]}]},
                {"id": 40, "name": "Ring", "components": [{"type": "Zephyn.OrbitSun", "id": 41}]}]}]})");
    }
    // The colour is spliced in without quotes, so it must be a JSON array such as [1, 1, 1, 1].
    // Both colour properties receive the same value.
    static std::string MaterialJson(const std::string& name, const std::string& color) {
        return R"({"type": "Engine.Material", "name": ")" + name + R"(", "shader": "Sun", "colors": [
            {"name": "_BaseColor", "value": )" + color + R"(}, {"name": "_Color", "value": )" + color + "}]}";
    }
    // The event list is empty, so the cue names no sound; tests find its plays by name in the log.
    static std::string Cue(const std::string& name) {
        return R"({"type": "Zephyn.AudioSystem.AudioEventTrigger", "name": ")" + name + R"(", "playEvents": []})";
    }

    // A system with an id, an unlocked look and the systems it waits for. Its template is written
    // as content and carries the id in its UniqueId.
    System MakeSystem(const std::string& name, const std::string& id, const std::vector<System>& needs = {}) {
        System s;
        s.data = Engine::ScriptableObject::CreateInstance<SunSystemDataObject>();
        s.data->SetName(name);
        s.data->systemName = name;
        s.data->systemID = id;
        s.data->defaultSunColor = Engine::Color(1.0f, 0.5f, 0.25f, 1.0f);
        s.data->unlockedSunMaterial = Engine::Material::Create("Sun", name + "Sun");
        // Requirements hold the other systems' data assets, so those systems must be made before
        // the one that waits for them.
        for (const System& r : needs) s.data->requiredToUnlock.push_back({Engine::Ref<SunSystemDataObject>(r.data)});
        // The path comes from the name alone, so systems in one test need different names.
        const std::string path = "world/systems/" + name + ".prefab.json";
        world.WriteContent(path, R"({"objects": [{"id": 1, "name": "SunSystem)" + name + R"(", "components": [
            {"type": "UniqueId", "id": 2, "uniqueId": ")" + id + R"("},
            {"type": "Zephyn.SunSystem", "id": 3}]}]})");
        s.templ = Engine::Assets::Load<SunSystem>(path);
        // ASSERT cannot be used in a function that returns a value, so a failed load is only
        // recorded here and the next line guards against null.
        EXPECT_NE(s.templ, nullptr) << path;
        if (s.templ) s.templ->sunSystemData = s.data;
        return s;
    }
    // Four systems: the first, two that wait for it, and one that waits for both of those.
    std::vector<System> FourSystems() {
        // The requirements form a diamond: completing a meets the needs of b and c, while d needs
        // both of them and not just one.
        System a = MakeSystem("Kalimba", kFirstID);
        System b = MakeSystem("Krar", "02Krar_c87aa2af-88d8-4c95-8f96-050115cb465d", {a});
        System c = MakeSystem("Gong", "03Gong_5f29b510-0593-4ea9-9056-0e0705cd8a89", {a});
        System d = MakeSystem("Circuit", "04Circuit_b4437c89-b27f-4545-b503-755ba5985829", {b, c});
        return {a, b, c, d};
    }
    GalaxyObject* MakeGalaxy(const std::vector<System>& systems, const std::string& name = "Main") {
        auto* g = Engine::ScriptableObject::CreateInstance<GalaxyObject>();
        g->galaxyName = name;
        // Landscape and portrait distances differ, so a measured layout shows which pair was used:
        // 20 and 30, or 12.5 and 22.
        g->sunOrbitDistanceLandscape = 20.0f;
        g->sunOrbitDistancePortrait = 12.5f;
        g->sunOrbitCenterDistanceLandScape = 30.0f;
        g->sunOrbitCenterDistancePortrait = 22.0f;
        for (const System& s : systems)
            g->sunSystems.push_back({Engine::Ref<SunSystemDataObject>(s.data), Engine::Ref<SunSystem>(s.templ)});
        return g;
    }
    // Makes the galaxy current on the root and builds (or re-enters) it.
    void Enter(GalaxyObject* g) {
        // Init takes no galaxy as an argument, so the root has to name it first.
        root->SetCurrentGalaxy(g);
        galaxy->Init();
    }
    // Records the completion under the system's id and steps no frame.
    void Complete(const System& s) { progress->RegisterSunSystemCompleted(s.data->systemID); }
    // The bounds-checked access throws for an index the galaxy has not built. Holder and Size go
    // through here too.
    SunObject* Sun(size_t i) const { return galaxy->suns.at(i).get(); }
    GameObject* Holder(size_t i) const { return Sun(i)->sunGFXHolder.get(); }
    // Reads the scale of the inner graphics object, not that of the holder returned by Holder.
    Vector3 Size(size_t i) const { return Sun(i)->sunGFX->transform()->localScale(); }
    void InSunSelect() { root->ChangeState<Zephyn::StateSunSelect>(); }
    void InSunInfo() { root->ChangeState<Zephyn::StateSunInfo>(); }
    // Takes no starting point, so a test interested in new plays has to compare the counts before
    // and after. It relies on the logging flag set in SetUp.
    int Plays(const std::string& cue) { return world.logs().Count("#AudioSystem#AudioTriggerPlay: " + cue); }
    // Portrait: a tall screen; the UI root follows it on the next frame.
    void Portrait() {
        Engine::Screen::SetSize(1080, 1920);
        world.Step();
        // A failed ASSERT leaves only this helper; the calling test carries on with the failure
        // recorded.
        ASSERT_FALSE(Zephyn::UI::UIHandler::IsLandScape());
    }

    Zephyn::ProgressHandler* progress = nullptr;
    Zephyn::GameHandler* root = nullptr;
    Engine::Camera* camera = nullptr;
    Zephyn::UI::UIGroupBase* landscape = nullptr;
    Zephyn::UI::UIGroupBase* portrait = nullptr;
    GalaxyManager* galaxy = nullptr;
};

}  // namespace GalaxyTest
