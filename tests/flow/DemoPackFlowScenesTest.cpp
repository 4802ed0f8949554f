// The demo pack's intro and outro scenes and the game scene's states that use them, read from the
// build tree's pack.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/testing/TestWorld.h"
#include "flow/IntroHandler.h"
#include "flow/OutroHandler.h"
#include "flow/states/StateAllSunsInOrbit.h"
#include "flow/states/StateGameIntro.h"
#include "foundation/save/SaveGameHandler.h"
#include "world/Planet.h"
#include "world/SunSystem.h"

using namespace Engine;

namespace {

class DemoPackFlowScenes : public Testing::WorldTest {
protected:
    // The content root has to be set before the build list is read, and the list before scenes are
    // loaded by name. All three are loaded additively so that they exist together, because the
    // game scene's states refer to handlers in the intro and outro scenes.
    void SetUp() override {
        Heddlow::SaveGameHandler::ClearCache();
        Assets::SetContentRoot(ZEPHYN_CONTENT_DIR);
        ASSERT_TRUE(SceneManager::LoadBuildList("build.json"));
        SceneManager::LoadScene("Main", LoadSceneMode::Additive);
        SceneManager::LoadScene("IntroScene", LoadSceneMode::Additive);
        SceneManager::LoadScene("Outro", LoadSceneMode::Additive);
        world.Step();
    }
    template <class T>
    static T* Only() {
        auto found = Object::FindObjectsOfType<T>(true);
        // Not fatal, so the caller gets null when none is found and has to check the result before
        // using it.
        EXPECT_EQ(found.size(), 1u) << T::StaticType().name;
        return found.empty() ? nullptr : found.front();
    }
    // The walk starts at the transform itself, so an object counts as being under itself, and a
    // null transform gives false.
    static bool Under(const Transform* t, const GameObject* ancestor) {
        for (; t; t = t->parent())
            if (t->gameObject() == ancestor) return true;
        return false;
    }
};

TEST_F(DemoPackFlowScenes, TheIntroIsShortAndStartsOnAPlanetOfTheFirstSystem) {
    auto* state = Only<Zephyn::StateGameIntro>();
    ASSERT_NE(state, nullptr);
    Zephyn::IntroHandler* handler = state->Handler();
    ASSERT_NE(handler, nullptr) << "the reference reaches the intro's scene";
    ASSERT_TRUE(handler->introSoundSource.get() && handler->introSoundSource->clip.get());
    const float length = handler->introSoundSource->clip->length();
    EXPECT_GT(length, 1.0f);
    EXPECT_LT(length, 20.0f);
    for (const auto& o : handler->gameObjects) EXPECT_FALSE(o->activeSelf()) << "off until played";

    Zephyn::SunSystem* first = state->initialSunSystem.get();
    Zephyn::Planet* planet = state->initialPlanet.get();
    ASSERT_TRUE(first && planet);
    const auto& refs = first->planetsInSystemReferences;
    // The system lists its planets as asset paths, so each is loaded and compared by planet ID. A
    // path that does not load simply does not match.
    EXPECT_NE(std::find_if(refs.begin(), refs.end(),
                           [&](const std::string& path) {
                               const auto* p = Assets::Load<Zephyn::Planet>(path);
                               return p && p->PlanetID() == planet->PlanetID();
                           }),
              refs.end());
}

TEST_F(DemoPackFlowScenes, TheOutrosBlackPanelGoesOffWithItsObjects) {
    auto* state = Only<Zephyn::StateAllSunsInOrbit>();
    ASSERT_NE(state, nullptr);
    Zephyn::OutroHandler* outro = state->Handler();
    ASSERT_NE(outro, nullptr);
    ASSERT_TRUE(outro->blackPanel.get() && outro->timeline.get());
    // It is enough for one of the switched objects to be the panel or an ancestor of it, since
    // switching off an ancestor hides the panel too.
    const bool underObjects = std::any_of(outro->gameObjects.begin(), outro->gameObjects.end(), [&](const auto& o) {
        return Under(outro->blackPanel->transform(), o.get());
    });
    EXPECT_TRUE(underObjects) << "else the panel stays black over the title";

    // Played, its timeline tells the end.
    bool done = false;
    // The callback holds a reference to a local, so it must not be called after the test returns.
    outro->OnDone = [&done] { done = true; };
    outro->Play();
    EXPECT_FLOAT_EQ(outro->blackPanel->alpha, 0.0f);
    // Twelve seconds is the limit within which the timeline has to finish and report it.
    world.AdvanceSeconds(12.0f);
    EXPECT_TRUE(done);
    // Asks for the state in the hierarchy, because the panel may be off through a parent while its
    // own flag is still on.
    EXPECT_FALSE(outro->blackPanel->gameObject()->activeInHierarchy());
}

}  // namespace
