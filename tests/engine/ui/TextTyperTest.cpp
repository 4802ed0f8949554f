// Letter-by-letter text: characters appear at the typing speed on scaled time, markup is never
// shown half-typed, and the start, character and done events come in order.
#include <gtest/gtest.h>

#include <string>

#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"

using namespace Engine;

namespace {

TEST(TextTyper, TypesTheTextInAtItsSpeedWithItsEvents) {
    Testing::TestWorld world;
    GameObject* go = world.Create("Header");
    go->AddComponent<RectTransform>();
    auto* text = go->AddComponent<Text>();
    auto* typer = go->AddComponent<TextTyper>();
    typer->charactersPerSecond = 10;
    // Collects all three events in one string, so their order is checked along with their number.
    std::string events;
    typer->onTypeStarted.Add([&] { events += "["; });
    typer->onCharacterVisible.Add([&](char c) { events += c; });
    typer->onTextShowed.Add([&] { events += "]"; });

    // The colour tag is never closed, yet it still counts as markup.
    typer->ShowText("Hi <color=#FF0000>Sun");
    EXPECT_EQ(text->visibleText(), "");
    // Ten a second for a quarter second is 2.5 characters, and only whole ones show. The half is
    // kept, so the next step reaches five.
    world.Step(0.25f);
    EXPECT_EQ(text->visibleText(), "Hi") << "two characters in a quarter second";
    world.Step(0.25f);
    EXPECT_EQ(text->visibleText(), "Hi Su") << "the colour tag is skipped whole";
    world.Step(0.5f);
    EXPECT_EQ(text->visibleText(), "Hi Sun");
    EXPECT_FALSE(typer->IsTyping());
    EXPECT_EQ(events, "[Hi Sun]");
    world.Step(1.0f);
    EXPECT_EQ(events, "[Hi Sun]") << "done once";

    typer->ShowText("Long text");
    // Skipping shows the whole text and raises the done event at once, with no character events in
    // between.
    typer->SkipTypewriter();
    EXPECT_EQ(text->visibleText(), "Long text");
    EXPECT_EQ(events, "[Hi Sun][]");
    // At speed zero no letter would ever be due, so the done event cannot come from typing.
    typer->charactersPerSecond = 0;
    typer->ShowText("");
    EXPECT_EQ(events, "[Hi Sun][][]") << "an empty text is done at once";
}

}  // namespace
