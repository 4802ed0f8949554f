// The planet-complete sequence's instrument panel: it names the current planet's instrument and
// types its description in; without an instrument it only empties the description.
#include <gtest/gtest.h>

#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "jam/JamModeObjectBase.h"
#include "ui/UIJamObjectInfoPanel.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"

using namespace Engine;
using namespace Zephyn;

namespace {

// Builds a game handler whose current planet carries a fresh data object, and a panel wired to a
// header text, an info text and a typer, then checks what Show leaves in them. Show takes its data
// from the handler's current planet, so the planet must be set before it is called. A test picks
// its case by assigning jamModeInstrument or leaving it unset.
class JamInfoPanel : public Testing::WorldTest {
protected:
    void SetUp() override {
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        root = world.Create("GameHandler")->AddComponent<GameHandler>();
        data = ScriptableObject::CreateInstance<PlanetDataObject>();
        planet = world.Create("Planet")->AddComponent<Planet>();
        planet->planetDataObject = data;
        root->SetCurrentPlanet(planet);

        GameObject* go = world.Create("Jam Info");
        go->AddComponent<RectTransform>();
        panel = go->AddComponent<UI::UIJamObjectInfoPanel>();
        header = world.Create("Header", go->transform())->AddComponent<Text>();
        GameObject* infoObject = world.Create("Info", go->transform());
        info = infoObject->AddComponent<Text>();
        typer = infoObject->AddComponent<TextTyper>();
        // At ten characters a second, the ten seconds the first test waits reveal about a hundred
        // characters, so the description has to fit in that for typing to have ended.
        typer->charactersPerSecond = 10.0f;
        panel->headerText = header;
        panel->infoText = info;
        panel->textAnimatorPlayer = typer;
        // The panel starts hidden, so the later activeSelf check shows that Show itself switches
        // the object on.
        go->SetActive(false);
    }

    GameHandler* root = nullptr;
    PlanetDataObject* data = nullptr;
    Planet* planet = nullptr;
    UI::UIJamObjectInfoPanel* panel = nullptr;
    Text* header = nullptr;
    Text* info = nullptr;
    TextTyper* typer = nullptr;
};

TEST_F(JamInfoPanel, NamesTheInstrumentAndTypesItsDescriptionIn) {
    auto* keys = ScriptableObject::CreateInstance<JamMode::JamModeObjectChromatic>();
    keys->jamObjectName = "TinewoodKeys";
    data->jamModeInstrument = keys;
    // Stale text makes the check below fail if Show appends to the old text or leaves it in place.
    info->SetText("left over");
    panel->Show();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_EQ(header->text(), keys->GetInstrumentName());
    EXPECT_EQ(info->text(), keys->GetInstrumentDescription()) << "the whole text is set, then revealed";
    EXPECT_TRUE(typer->IsTyping());
    world.AdvanceSeconds(10.0f);
    EXPECT_FALSE(typer->IsTyping());
}

TEST_F(JamInfoPanel, WithoutAnInstrumentOnlyTheDescriptionEmpties) {
    header->SetText("Header");
    info->SetText("left over");
    panel->Show();
    EXPECT_EQ(header->text(), "Header");
    EXPECT_EQ(info->text(), "");
    EXPECT_FALSE(typer->IsTyping());
}

}  // namespace
