// The string interface (its row of strings, the pluck's swing, its live and recorded notes) and
// the gamepad interface (the stick and d-pad on direction buttons, the second set, the instrument
// layouts, the cursor, the primary button's random note, and who stays attached to the router).
#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "JamModeFixture.h"
#include "audio/AudioManager.h"
#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/platform/Haptics.h"
#include "jam/interfaces/JamModeControllerInputButton.h"
#include "jam/interfaces/JamModeInputString.h"
#include "ui/ZephynUIButton.h"

namespace {

using namespace JamTest;
using Zephyn::JamMode::JamModeControllerInputButton;
using Zephyn::JamMode::JamModeInputString;
using Zephyn::JamMode::JamModeObjectChromatic;
using Zephyn::JamMode::JamModeObjectEffect;
using Zephyn::JamMode::JamModeObjectPercussion;
using Zephyn::JamMode::JamModeObjectString;
using Engine::Vector2;

// Entries of the router, active and pending, for one receiver.
int Entries(const Heddlow::IRemoteControllerReceiver* receiver) {
    // Both lists are counted, so a receiver that is attached but still pending shows up here, and
    // one attached twice gives 2. That is what lets the tests check for exactly one entry after a
    // repeated set-up.
    const Heddlow::InputHandler* router = Heddlow::InputHandler::Instance();
    int n = 0;
    for (const auto* list : {&router->activeReceivers(), &router->pendingReceivers()})
        for (const auto& entry : *list)
            if (entry.ControllerReceiver() == receiver) ++n;
    return n;
}

// One pass of the router over every live controller receiver attached, as in a frame.
void Stick(Vector2 direction) {
    // The receivers are copied before the loop, so a callback that attaches or detaches one cannot
    // invalidate the iteration. IsLive is asked for each entry just before its call, so one that
    // ended earlier in the same pass is skipped instead of being dereferenced.
    const auto receivers = Heddlow::InputHandler::Instance()->activeReceivers();
    auto pending = Heddlow::InputHandler::Instance()->pendingReceivers();
    std::vector<Heddlow::InputHandler::InputReceiver> all(receivers.begin(), receivers.end());
    all.insert(all.end(), pending.begin(), pending.end());
    for (const auto& r : all)
        if (auto* c = r.ControllerReceiver(); c && r.IsLive()) c->OnControllerAnalog(XPlatButton::Pan, direction, {});
}

// Sends one d-pad, shoulder or primary edge the way Stick sends a deflection: over a copy of the
// active and pending lists, live receivers only. A state of true is a press and false a release.
// The tests pair the two themselves, since nothing here releases a button on its own.
void Button(XPlatButton button, bool state) {
    const auto receivers = Heddlow::InputHandler::Instance()->activeReceivers();
    auto pending = Heddlow::InputHandler::Instance()->pendingReceivers();
    std::vector<Heddlow::InputHandler::InputReceiver> all(receivers.begin(), receivers.end());
    all.insert(all.end(), pending.begin(), pending.end());
    for (const auto& r : all)
        if (auto* c = r.ControllerReceiver(); c && r.IsLive()) c->OnControllerButton(button, state);
}

// The tests share one world with two screens: HarpJam prepares the tall screen's strings and
// BuildPad the wide screen's gamepad. One of them has to run before Init or EnterFromCrate,
// because those use the template, panels and button lists set here.
class JamStringsController : public JamModeWorld {
protected:
    // The base set-up comes first. Haptic counts are kept outside the fixture, so without the
    // reset a press in an earlier test would add to the exact counts of 1 expected below.
    void SetUp() override {
        JamModeWorld::SetUp();
        Engine::Haptics::Reset();
    }

    // ---- strings

    // A string template with a tap surface and a line, the tall screen's strings 840 x 400, and a
    // string jam on the current planet.
    JamModeObjectString* HarpJam(std::vector<int> strings) {
        // The template is created without a parent, so it lies outside the strings interface and
        // is not counted among that interface's children when the rebuilt row is checked.
        Engine::GameObject* go = world.Create("String Template");
        go->AddComponent<Engine::RectTransform>();
        JamModeInputString* stringTemplate = go->AddComponent<JamModeInputString>();
        stringTemplate->button = go->AddComponent<Zephyn::UI::ZephynUIButton>();
        stringTemplate->lineRenderer = go->AddComponent<Engine::LineRenderer>();
        // Switched off only once its button and line are in place, so the template does not act as
        // a string of its own beside the copies Init makes from it.
        go->SetActive(false);
        tall.strings->stringInputTemplate = stringTemplate;
        // The area's rectangle is reused if the base fixture already gave it one and added
        // otherwise. Its size must be set before Init, as the strings' positions and heights are
        // worked out from it.
        auto* area = tall.strings->GetComponent<Engine::RectTransform>();
        if (!area) area = tall.strings->gameObject()->AddComponent<Engine::RectTransform>();
        area->SetSizeDelta({840, 400});
        Engine::GameObject* holder = world.Create("String Holder", tall.strings->transform());
        tall.strings->interfaceHolder = holder->AddComponent<Engine::RectTransform>();
        auto* harp = MakeJam<JamModeObjectString>("Harp");
        harp->instrumentObject = instrument;
        harp->stringIndexes = std::move(strings);
        harp->instrumentModel = MakeModel("Harp Model");
        recorder->jamObjects.emplace_back(harp);
        // Makes the harp the planet's instrument, so that EnterFromCrate opens the string
        // interface. Tests that call Init directly pass the harp themselves.
        planetData->jamModeInstrument = harp;
        tall.group->gameObject()->SetActive(true);
        return harp;
    }

    // ---- controller

    struct Pad {
        // These pointers do not own the buttons, which belong to objects in the world. They stay
        // null until BuildPad fills them.
        JamModeControllerInputButton* up = nullptr;
        JamModeControllerInputButton* right = nullptr;
        JamModeControllerInputButton* down = nullptr;
        JamModeControllerInputButton* left = nullptr;
    };

    // The direction is a unit vector that the stick is measured against. The image is added
    // because the tests read the held colour from it. dotThreshold is left at the component's
    // default, which a later test reads back as 0.7.
    JamModeControllerInputButton* Direction(const std::string& name, Engine::Transform* parent, Vector2 direction) {
        Engine::GameObject* go = world.Create(name, parent);
        go->AddComponent<Engine::RectTransform>();
        go->AddComponent<Engine::Image>();
        auto* button = go->AddComponent<JamModeControllerInputButton>();
        button->thisDirection = direction;
        return button;
    }

    // The wide screen's gamepad interface with four initial and four alternate buttons (up, right,
    // down, left), its panels, caption and cursor; the controller layout forced.
    void BuildPad() {
        auto* c = wide.controller;
        auto panel = [&](const std::string& name) {
            return world.Create(name, c->transform())->AddComponent<Engine::RectTransform>();
        };
        c->initialInterface = panel("Initial");
        c->alternateInterface = panel("Alternate");
        c->alternatePanel = panel("Alternate Caption Panel");
        c->cursor = panel("Cursor");
        c->alternateText = world.Create("Caption", c->alternatePanel->transform())->AddComponent<Engine::Text>();
        c->alternateImages.emplace_back(world.Create("Shoulders", c->alternatePanel->transform())->AddComponent<Engine::VectorImage>());
        // Each tuple ties an interface list to the panel its buttons hang under and to the Pad the
        // tests reach them through. The same loop body therefore builds both sets, with identical
        // names and directions.
        for (auto [set, parent, pad] : {std::tuple{&c->initialButtons, c->initialInterface->transform(), &first},
                                        std::tuple{&c->alternateButtons, c->alternateInterface->transform(), &second}}) {
            pad->up = Direction("Up", parent, {0, 1});
            pad->right = Direction("Right", parent, {1, 0});
            pad->down = Direction("Down", parent, {0, -1});
            pad->left = Direction("Left", parent, {-1, 0});
            // The order up, right, down, left is the order in which notes are laid out. With 60,
            // 62, 64, 65, 67, 69 the first set takes 60 to 65, and the second set's up and right
            // get 67 and 69. Reordering this list would change the notes expected throughout the
            // tests.
            for (auto* b : {pad->up, pad->right, pad->down, pad->left}) set->emplace_back(b);
        }
        // The gamepad interface without the router's own controller pass, on the wide screen: the
        // tests hand out the stick and buttons themselves.
        handler->debugForceController = true;
        XPlatInputManager::Instance()->inputModeSwitchingDisabled = true;
        Engine::Screen::SetSize(1280, 720);
        // The returned type is dropped: the call is made for its effect on the root, and so it has
        // to follow the new screen size and the forced controller.
        uiRoot->GetCurrentUIType();
    }

    Pad first, second;
};

// ---------------------------------------------------------------- strings

TEST_F(JamStringsController, FiveStringsShareTheWidthBetweenMarginsAndRebuildAtEverySetUp) {
    auto* harp = HarpJam({40, 43, 45, 47, 50});
    tall.strings->Init(handler, harp);
    const auto& row = tall.strings->Strings();
    ASSERT_EQ(row.size(), 5u);
    // With five strings, 840 is split into seven slots of 120, one of them left free at each side.
    // The first centre is 120 + 60 = 180, and each next one lies 120 further on, up to 660.
    const float centres[] = {180, 300, 420, 540, 660};
    for (size_t i = 0; i < 5; ++i) {
        const auto* rect = row[i]->RectTransform();
        EXPECT_FLOAT_EQ(rect->anchoredPosition().x, centres[i]) << "string " << i;
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, 200.0f);
        EXPECT_EQ(rect->sizeDelta(), Vector2(120, 400));
        EXPECT_EQ(row[i]->ButtonIndex(), harp->stringIndexes[i]);
        EXPECT_EQ(row[i]->transform()->parent(), tall.strings->interfaceHolder->transform()) << "made under the holder";
    }
    // The line runs from 30 units above the bottom to 30 below the top.
    world.Step(kDt);
    const auto& points = row[0]->lineRenderer->positions;
    ASSERT_EQ(points.size(), 100u);
    EXPECT_FLOAT_EQ(points.front().y, 30.0f);
    // A hundred points leave 99 gaps over the 400 - 2 * 30 = 340 units of line, so the second
    // point lies about 3.43 above the first.
    EXPECT_NEAR(points[1].y, 30.0f + 340.0f / 99.0f, 1e-4);
    EXPECT_FLOAT_EQ(points.back().y, 370.0f);
    EXPECT_TRUE(tall.strings->IsListening());

    // A second set-up replaces the row.
    tall.strings->Init(handler, harp);
    world.Step(kDt);
    // Inactive children are included in the count, so old strings that were merely switched off
    // would give 10 here instead of 5. The step before it lets the removal of the old row take
    // effect.
    EXPECT_EQ(tall.strings->gameObject()->GetComponentsInChildren<JamModeInputString>(true).size(), 5u);

    // Another kind builds nothing and does not listen; no stringIndexes builds no string.
    tall.strings->Disable();
    tall.strings->Init(handler, keys);
    EXPECT_FALSE(tall.strings->IsListening());
    harp->stringIndexes.clear();
    tall.strings->Init(handler, harp);
    EXPECT_TRUE(tall.strings->Strings().empty());
}

// Follows one string's WobbleAmount from rest through a single Ping: 1 for the first four seconds,
// then a straight fall to 0 at five. The colour and the line's shape are read along the way.
TEST_F(JamStringsController, APluckSwingsFullyForFourSecondsAndRestsAtFive) {
    auto* harp = HarpJam({40, 43, 45});
    tall.strings->Init(handler, harp);
    JamModeInputString* string = tall.strings->Strings()[1].get();
    world.Step(kDt);
    EXPECT_EQ(string->WobbleAmount(), 0.0f);
    EXPECT_EQ(string->lineRenderer->startColor, Engine::Color::white) << "idle: white and straight";
    for (const auto& p : string->LinePositions()) EXPECT_EQ(p.x, 0.0f);

    string->Ping();
    float widest = 0.0f;
    float atEnds = 0.0f;
    // A frame is 1/64 s, so 256 frames make 4 s. The largest swing over all of them is kept,
    // because the line passes through the middle again and again and a single frame could catch it
    // near zero.
    for (int frame = 0; frame < 256; ++frame) {  // 4 s
        world.Step(kDt);
        ASSERT_EQ(string->WobbleAmount(), 1.0f) << "at " << (frame + 1) * kDt << " s";
        const auto& points = string->LinePositions();
        // Point 50 of 0 to 99 lies next to the middle of the string, where the swing is widest,
        // while points 0 and 99 are its two ends.
        widest = std::max(widest, std::fabs(points[50].x));
        atEnds = std::max({atEnds, std::fabs(points[0].x), std::fabs(points[99].x)});
    }
    // Read while the wobble is still 1, so the glow is at full strength. Half a second later the
    // colour would already be on its way back to white. Alpha is not compared.
    const Engine::Color glow = string->lineRenderer->startColor;
    const Engine::Color core = style->planetCoreUnlockedColor;
    EXPECT_NEAR(glow.r, core.r, 1e-6) << "glows in the core colour";
    EXPECT_NEAR(glow.g, core.g, 1e-6);
    EXPECT_NEAR(glow.b, core.b, 1e-6);
    EXPECT_GT(widest, 8.0f) << "swings up to wobbleScale in the middle";
    EXPECT_LT(atEnds, 0.5f) << "near zero at both ends";
    world.AdvanceSeconds(0.5f, kDt);
    // Half of the last second has gone: 4.5 s after the pluck leaves 1 - 0.5 = 0.5.
    EXPECT_NEAR(string->WobbleAmount(), 0.5f, 1e-4) << "dies away over the last second";
    world.AdvanceSeconds(0.5f, kDt);
    EXPECT_EQ(string->WobbleAmount(), 0.0f);
    EXPECT_EQ(string->lineRenderer->endColor, Engine::Color::white);
}

TEST_F(JamStringsController, AStringSoundsAtOnceLeavesTheModelAloneAndARecordedNotePlucksTheFirstOfItsNote) {
    // Strings 1 and 2 play the same note.
    auto* harp = HarpJam({4, 7, 7});
    EnterFromCrate();
    ASSERT_EQ(handler->CurrentInterface(), tall.strings);
    // Recording is switched on only once the recorder is running, and the recording is fetched
    // after that, because the test later reads its events.
    StepUntil([&] { return !recorder->IsStopped(); });
    handler->SetIsRecording(true);
    auto recording = handler->CurrentRecording();
    tall.head->Show();
    world.StepFrames(3, kDt);
    const auto* model = handler->InstrumentFeedback();
    ASSERT_NE(model, nullptr);
    const auto& strings = tall.strings->Strings();

    // A finger swept across: each string entered plays; the tap on the third plays its note too.
    const double pressedAt = Now();
    strings[0]->OnTapDown();
    EXPECT_EQ(tall.strings->NoteOnEvent().notes[0], 4);
    // A live string note carries the time of the metronome's next sixteenth as its scheduled time,
    // although the sound itself is expected at once, as the onset check below shows.
    EXPECT_NEAR(tall.strings->NoteOnEvent().ScheduledPlaytime, clock->GetScheduledPlaytime(Metronome::TickRate::Sub16), 1e-9);
    EXPECT_FLOAT_EQ(tall.head->transform()->localScale().x, 2.0f) << "the play head pops";
    strings[0]->OnPointerOut();
    strings[2]->OnPointerDragOver();
    EXPECT_EQ(tall.strings->CurrentButtonIndex, 7);
    // The note is sent right away but the pluck arrives with the next step. The string under the
    // finger is not the one that swings: the pluck looks for the first string holding a 7, which
    // is index 1.
    EXPECT_EQ(strings[2]->WobbleAmount(), 0.0f);
    world.Step(kDt);
    EXPECT_EQ(strings[1]->WobbleAmount(), 1.0f) << "a live 7 plucks the first string of 7";
    EXPECT_EQ(strings[2]->WobbleAmount(), 0.0f);
    strings[2]->OnTapUp();
    EXPECT_EQ(tall.strings->CurrentButtonIndex, -1);
    EXPECT_TRUE(model->LastNote().notes.empty()) << "strings do not ping the model";
    const auto onsets = RecordedOnsets();
    ASSERT_FALSE(onsets.empty());
    // The onset may differ from the press by one frame's worth of samples, because audio is
    // produced block by block; the extra sample allows for rounding.
    EXPECT_LE(std::llabs(onsets.front() - SampleOf(pressedAt)), SampleOf(kDt) + 1) << "heard in the block of the press's frame";

    // Queued while recording; every loop (2 s) the recorded notes pluck their strings again, so
    // the first 7 still swings fully once its live pluck alone would have come to rest.
    StepUntil([&] { return recording->events.size() == 2; });
    handler->SetIsRecording(false);
    // A lone pluck is at rest after 5 s, as the test above shows, so a full swing at the end of
    // this loop can only come from replayed notes. The third string is checked in every frame,
    // since one stray pluck would otherwise fade unseen.
    for (int frame = 0; frame < 320; ++frame) {  // 5 s
        world.Step(kDt);
        ASSERT_EQ(strings[2]->WobbleAmount(), 0.0f) << "only the first string of the note";
    }
    EXPECT_EQ(strings[1]->WobbleAmount(), 1.0f);
    // Live strings leave the model alone (above); the replayed loop reaches it through its own tick.
    ASSERT_FALSE(model->LastNote().notes.empty());
    // Which of the two recorded notes was replayed last depends on where in the loop the 5 s end,
    // so either is accepted.
    EXPECT_TRUE(model->LastNote().notes[0] == 4 || model->LastNote().notes[0] == 7) << model->LastNote().notes[0];

    // During a tutorial message nothing plays.
    tutorials->IsDisplayingMessage = true;
    const double last = tall.strings->NoteOnEvent().ScheduledPlaytime;
    // Lets the clock move on, so that a note wrongly accepted during the message would carry a
    // later time than the one saved in last.
    world.StepFrames(10, kDt);
    strings[0]->OnTapDown();
    EXPECT_EQ(tall.strings->NoteOnEvent().ScheduledPlaytime, last);
    EXPECT_EQ(tall.strings->CurrentButtonIndex, -1);
    tutorials->IsDisplayingMessage = false;
    (void)harp;
}

// The holder is read straight after entering, at y = -2560 on the 1280-high tall screen, and again
// after a second at the origin. HideUI has to bring it back to the very same place, with x
// unchanged.
TEST_F(JamStringsController, TheStringsSlideInFromTwoScreensBelowAndOutAgain) {
    auto* harp = HarpJam({40, 43});
    EnterFromCrate();
    auto* holder = tall.strings->interfaceHolder.get();
    EXPECT_FLOAT_EQ(holder->anchoredPosition().y, -2.0f * 1280.0f);
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_EQ(holder->anchoredPosition(), Vector2(0, 0));
    handler->HideUI();
    world.AdvanceSeconds(1.0f, kDt);
    EXPECT_EQ(holder->anchoredPosition(), Vector2(0, -2.0f * 1280.0f));
    (void)harp;
}

// ---------------------------------------------------------------- controller

TEST_F(JamStringsController, TheStickPressesOnceHoldsOnDirectionAloneAndReleasesAtRest) {
    BuildPad();
    keys->notes = {60, 62, 64, 65, 67, 69};
    EnterFromCrate();
    ASSERT_EQ(handler->CurrentInterface(), wide.controller);
    EXPECT_TRUE(world.logs().Contains("init jam interface"));
    auto* c = wide.controller;

    // One press shows in three places: the button's own state, the interface's current note and
    // one haptic. The haptic count is what tells a held button from one pressed again.
    Stick({0, 0.9f});
    EXPECT_TRUE(first.up->IsPressed());
    EXPECT_EQ(c->CurrentButtonIndex, 60);
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 1);
    Stick({0, 0.9f});
    Stick({0, 0.3f});
    EXPECT_TRUE(first.up->IsPressed()) << "a small deflection its way keeps it held";
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 1) << "pressed once";
    Stick({0, 0});
    EXPECT_FALSE(first.up->IsPressed());
    EXPECT_EQ(c->CurrentButtonIndex, -1) << "released with the note pressed";

    // 50 degrees off up and 40 off right: only the right button is within its threshold.
    Stick(Vector2(std::sin(0.8727f), std::cos(0.8727f)));
    // The sine of 0.8727 is about 0.766 and its cosine about 0.643, so right lies above the
    // default threshold of 0.7 and up below it.
    EXPECT_EQ(c->CurrentButtonIndex, 62);
    EXPECT_FALSE(first.up->IsPressed());
    Stick({0, 0});

    // The d-pad: Right presses the right button, its release lets go.
    Button(XPlatButton::Right, true);
    EXPECT_TRUE(world.logs().Contains("d-pad down"));
    EXPECT_EQ(c->CurrentButtonIndex, 62);
    Stick({0, 0});
    EXPECT_EQ(c->CurrentButtonIndex, 62) << "the router's stick at rest, every frame, keeps a d-pad press";
    Button(XPlatButton::Right, false);
    EXPECT_EQ(c->CurrentButtonIndex, -1);
    // The button derives its d-pad key from thisDirection, so no separate key has to be set when a
    // button is built.
    EXPECT_EQ(first.left->GetButtonFromDirection(), XPlatButton::Left);
    EXPECT_EQ(first.down->GetButtonFromDirection(), XPlatButton::Down);

    // During a tutorial message the stick and the d-pad do nothing.
    tutorials->IsDisplayingMessage = true;
    Stick({0, 0.9f});
    Button(XPlatButton::Left, true);
    EXPECT_EQ(c->CurrentButtonIndex, -1);
    tutorials->IsDisplayingMessage = false;
    // The release is sent after the message has ended, so the d-pad is back at rest before the
    // next press is tried.
    Button(XPlatButton::Left, false);

    // The held look: red while held, white again after.
    Button(XPlatButton::Down, true);
    world.Step(kDt);
    EXPECT_EQ(first.down->GetComponent<Engine::Image>()->color, Engine::Color(1, 0, 0, 1));
    Button(XPlatButton::Down, false);
    // Red is there one step after the press, but the return to white takes time, so it is read
    // after more than a second.
    world.AdvanceSeconds(1.1f, kDt);
    EXPECT_EQ(first.down->GetComponent<Engine::Image>()->color, Engine::Color(1, 1, 1, 1));
}

// Six notes fill the four initial buttons and two of the alternate ones. The shoulder works by
// being held: while it is down the second set answers, and its release brings the first set back.
TEST_F(JamStringsController, AShoulderSwitchesAChromaticToItsSecondSetWithTheRemainingNotes) {
    BuildPad();
    keys->notes = {60, 62, 64, 65, 67, 69};
    EnterFromCrate();
    auto* c = wide.controller;
    ASSERT_EQ(c->InputButtons().size(), 6u);
    EXPECT_EQ(second.up->CurrentButtonIndex(), 67);
    EXPECT_EQ(second.right->CurrentButtonIndex(), 69);
    EXPECT_FALSE(second.down->gameObject()->activeSelf()) << "no note left for it";
    EXPECT_FALSE(second.left->gameObject()->activeSelf());
    EXPECT_TRUE(c->alternatePanel->gameObject()->activeSelf());
    // The second set waits 1200 below the screen's centre. While the shoulder is held the two
    // panels trade places: the first moves up to 1200 and the second to 0.
    EXPECT_EQ(c->alternateInterface->anchoredPosition(), Vector2(0, -1200));

    Button(XPlatButton::Interactive2, true);
    EXPECT_TRUE(second.up->IsInputActive());
    EXPECT_FALSE(first.up->IsInputActive());
    EXPECT_EQ(c->alternateText->color, Engine::Color(1, 0, 0, 1));
    EXPECT_EQ(c->alternateImages[0]->color, Engine::Color(1, 0, 0, 1));
    world.AdvanceSeconds(0.5f, kDt);
    EXPECT_EQ(c->initialInterface->anchoredPosition(), Vector2(0, 1200));
    EXPECT_EQ(c->alternateInterface->anchoredPosition(), Vector2(0, 0));
    Stick({0, 1});
    EXPECT_EQ(c->CurrentButtonIndex, 67) << "the second set's up button";
    // Stick reaches the buttons of both sets, and both up buttons point the same way. Only the
    // active state set by the shoulder keeps 60 from sounding along with 67.
    EXPECT_FALSE(first.up->IsPressed());
    Stick({0, 0});

    Button(XPlatButton::Interactive2, false);
    EXPECT_TRUE(first.up->IsInputActive());
    EXPECT_EQ(c->alternateText->color, Engine::Color(1, 1, 1, 1));
    world.AdvanceSeconds(0.5f, kDt);
    EXPECT_EQ(c->initialInterface->anchoredPosition(), Vector2(0, 0));
    Stick({0, 1});
    EXPECT_EQ(c->CurrentButtonIndex, 60);
    Stick({0, 0});

    // Fewer notes than initial buttons: the rest are off, the primary draws from what there is.
    keys->notes = {60, 62};
    c->Init(handler, keys);
    EXPECT_EQ(c->InputButtons().size(), 2u);
    EXPECT_FALSE(first.down->gameObject()->activeSelf());
    EXPECT_FALSE(second.up->gameObject()->activeSelf());
    EXPECT_EQ(Entries(first.down), 0) << "an unused button does not listen";
    // The draw is random, so each of the 20 presses is checked against the available notes without
    // expecting both to turn up. Every press is released before the next, so that it draws anew.
    for (int i = 0; i < 20; ++i) {
        Button(XPlatButton::Primary, true);
        EXPECT_TRUE(c->CurrentButtonIndex == 60 || c->CurrentButtonIndex == 62);
        Button(XPlatButton::Primary, false);
    }
    // No notes at all: the primary button does nothing.
    keys->notes.clear();
    c->Init(handler, keys);
    // With an empty list there is nothing to draw from, and the press must leave the index at -1
    // instead of picking from an empty range.
    EXPECT_TRUE(c->InputButtons().empty());
    Button(XPlatButton::Primary, true);
    EXPECT_EQ(c->CurrentButtonIndex, -1);
    Button(XPlatButton::Primary, false);
}

// Sets up one interface in turn with a percussion, a chromatic and a string jam, without disabling
// it in between. Whatever one layout changes on the buttons must therefore be undone by the next
// Init.
TEST_F(JamStringsController, EachKindLaysItsNotesOnTheButtonsAndThePadsWideArcDoesNotOutliveItsJam) {
    BuildPad();
    first.up->dotThreshold = 0.5f;  // authored
    EnterFromCrate();
    auto* c = wide.controller;

    auto* kit = MakeJam<JamModeObjectPercussion>("Kit");
    // There are three instrument objects but only two pads, up and down. Index 2 gets no button
    // and is not among the notes the primary button draws from.
    kit->instrumentObjects.resize(3);
    c->Init(handler, kit);
    ASSERT_EQ(c->InputButtons().size(), 2u);
    EXPECT_EQ(first.up->CurrentButtonIndex(), 0);
    EXPECT_EQ(first.down->CurrentButtonIndex(), 1);
    EXPECT_FALSE(first.right->gameObject()->activeSelf());
    // The pads get a much wider arc than the authored 0.5. That authored value was set before
    // entering, so the interface could keep it and restore it for the next jam.
    EXPECT_FLOAT_EQ(first.up->dotThreshold, 0.1f);
    EXPECT_FALSE(c->alternatePanel->gameObject()->activeSelf()) << "no second set";
    EXPECT_EQ(c->CurrentAvailableNotes(), (std::vector<int>{0, 1}));
    // About 80 degrees off up still presses the pad.
    Stick(Vector2(std::sin(1.4f), std::cos(1.4f)) * 0.7f);
    // At 1.4 radians the upward part is about 0.17, or 0.12 after scaling by 0.7. Either is above
    // the pad's threshold of 0.1, and the right button, which would fit better, is switched off.
    EXPECT_EQ(c->CurrentButtonIndex, 0);
    Stick({0, 0});
    std::set<int> drawn;
    // Unlike the range check above, this one expects both pads to turn up. With an even draw, 40
    // presses giving the same pad every time are too unlikely to matter.
    for (int i = 0; i < 40; ++i) {
        Button(XPlatButton::Primary, true);
        drawn.insert(c->CurrentButtonIndex);
        Button(XPlatButton::Primary, false);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));

    // A later chromatic jam: the authored thresholds are back.
    keys->notes = {60, 62, 64, 65};
    c->Init(handler, keys);
    // Up returns to the 0.5 given to it in this test and down to its default 0.7, so each button
    // keeps its own threshold rather than sharing one value.
    EXPECT_FLOAT_EQ(first.up->dotThreshold, 0.5f);
    EXPECT_FLOAT_EQ(first.down->dotThreshold, 0.7f);
    Stick(Vector2(std::sin(1.4f), std::cos(1.4f)) * 0.7f);
    // Up's part of about 0.17 no longer reaches 0.5. Right's part is 0.985 of the direction but
    // only 0.69 of the scaled stick, just under 0.7, so the expected press depends on the
    // direction being compared and not the deflection.
    EXPECT_EQ(c->CurrentButtonIndex, 62) << "the right button answers, not the up one";
    Stick({0, 0});

    // Strings: no more than four on buttons; the primary draws from all.
    auto* harp = MakeJam<JamModeObjectString>("Harp");
    harp->stringIndexes = {1, 3, 5, 7, 9};
    c->Init(handler, harp);
    ASSERT_EQ(c->InputButtons().size(), 4u);
    // The fourth string index, 7, lands on left. The fifth, 9, has no button and can only come
    // from the primary button.
    EXPECT_EQ(first.left->CurrentButtonIndex(), 7);
    EXPECT_EQ(c->CurrentAvailableNotes(), harp->stringIndexes);
    EXPECT_FALSE(c->RecordsNoteOff());

    // A layout wanting more buttons than there are uses those there are.
    c->initialButtons.resize(1);
    // Only the up button is left in the first set. The kit's two pads and the harp's four strings
    // both shrink to one, and the alternate buttons are not used to make up the number.
    c->Init(handler, kit);
    EXPECT_EQ(c->InputButtons().size(), 1u);
    c->Init(handler, harp);
    EXPECT_EQ(c->InputButtons().size(), 1u);
}

// An effect sends a held note on each sixteenth and a note-off on release; a chromatic jam on the
// same interface must send neither. The held and released states are read from NoteEvent, and
// their number from the recording.
TEST_F(JamStringsController, AnEffectHeldOnADirectionRepeatsEverySixteenthAndAChromaticSendsNoHeldNotes) {
    BuildPad();
    auto* fx = MakeJam<JamModeObjectEffect>("Fx");
    fx->instrumentModel = MakeModel("Fx Model");
    recorder->jamObjects.emplace_back(fx);
    planetData->jamModeInstrument = fx;
    EnterFromCrate();
    auto* c = wide.controller;
    ASSERT_TRUE(c->RecordsNoteOff());
    EXPECT_EQ(c->CurrentAvailableNotes(), (std::vector<int>{0, 1, 2, 3}));
    StepUntil([&] { return !recorder->IsStopped(); });
    handler->SetIsRecording(true);
    auto recording = handler->CurrentRecording();

    Button(XPlatButton::Down, true);
    EXPECT_EQ(c->CurrentButtonIndex, 2);
    // Waits for the sixteenth counter to change three times while Down is held. Waiting on the
    // counter rather than on a number of frames keeps the test independent of the tempo.
    for (int i = 0; i < 3; ++i) {
        const int before = clock->Sub16;
        StepUntil([&] { return clock->Sub16 != before; });
    }
    EXPECT_EQ(c->NoteEvent().state, EventTypes::NoteDown);
    EXPECT_EQ(c->NoteEvent().notes[0], 2);
    Button(XPlatButton::Down, false);
    EXPECT_EQ(c->NoteEvent().state, EventTypes::NoteOff);
    EXPECT_EQ(handler->InstrumentFeedback()->LastNote().state, EventTypes::NoteOff) << "the model rests again";
    // Queued events reach the recording a little after they are sent, so a few frames pass before
    // they are counted.
    world.StepFrames(12, kDt);
    int held = 0, off = 0;
    for (const auto& e : recording->events) {
        held += e.state == EventTypes::NoteDown;
        off += e.state == EventTypes::NoteOff;
    }
    // Two is the lower bound for three sixteenth changes, as the number that reaches the recording
    // can vary with where the press falls. The note-off has to be there exactly once.
    EXPECT_GE(held, 2);
    EXPECT_EQ(off, 1) << "the release is always queued";

    // A chromatic jam on the same interface sends neither.
    keys->notes = {60, 62, 64, 65};
    c->Init(handler, keys);
    // A copy of the effect's last event. If the chromatic press or release sent a held note, the
    // state or the note would differ from it afterwards.
    const auto before = c->NoteEvent();
    Button(XPlatButton::Up, true);
    world.StepFrames(20, kDt);
    Button(XPlatButton::Up, false);
    EXPECT_EQ(c->NoteEvent().state, before.state);
    EXPECT_EQ(c->NoteEvent().notes, before.notes);
}

// Feeds the stick through the router every frame, unlike the tests that call Stick, because the
// cursor takes a new target each frame and needs several frames to ease to it.
TEST_F(JamStringsController, TheCursorFollowsTheStickWithinItsReachAndWaitsAfterAShow) {
    BuildPad();
    EnterFromCrate();
    auto* c = wide.controller;
    auto* cursor = c->cursor.get();
    EXPECT_FALSE(cursor->gameObject()->activeSelf()) << "hidden for 2.5 s";
    world.AdvanceSeconds(2.4f, kDt);
    EXPECT_FALSE(cursor->gameObject()->activeSelf());
    world.AdvanceSeconds(0.2f, kDt);
    EXPECT_TRUE(cursor->gameObject()->activeSelf());

    // One stick position, the place the cursor should head for, and whether it should get there at
    // once. Targets are stick times a reach of 40, so 0.5 gives 20 and 0.22 gives 8.8. A push
    // beyond 0.65 gives the full 40 along the stronger axis.
    struct Case {
        Vector2 stick;
        Vector2 target;
        bool jumps;
    };
    const Case cases[] = {
        {{0.5f, 0}, {20, 0}, true},      // 20 is not below 40 - 30
        {{0, 0.22f}, {0, 8.8f}, false},  // eases there
        {{0.8f, 0.4f}, {40, 0}, true},   // firm push: the main axis
        {{0, -0.65f}, {0, 0}, true},     // exactly 0.65: rest
        {{0.1f, 0}, {0, 0}, true},
    };
    // The stick as the input table reports it, every frame, through the router.
    Vector2 held;
    // The hook holds a reference to held, so changing that variable is enough to move the stick in
    // the next frame. It must be removed before held goes out of scope.
    const int token = Engine::Runtime::AddHook(Engine::FramePhase::Input, Engine::FrameOrder::GameFeeds,
                                               [&held] { XPlatInputTestAccess::Stick(held); });
    for (const Case& k : cases) {
        // Starting from (5, 5), which is no case's target, gives the cursor some way to go even
        // when the target is the centre.
        cursor->SetAnchoredPosition({5, 5});
        held = k.stick;
        world.Step(kDt);
        EXPECT_NEAR((c->CursorMoveTarget() - k.target).magnitude(), 0.0f, 1e-4) << k.stick.x << ", " << k.stick.y;
        // The target is set by the first step and is checked there; whether the cursor jumped or
        // is still easing is only judged after this second one.
        world.Step(kDt);
        // The two cases that head for the centre have a target shorter than 10 and are not held to
        // an immediate jump. They only have to arrive within the following second.
        if (k.jumps && k.target.magnitude() >= 10.0f) {
            EXPECT_EQ(cursor->anchoredPosition(), k.target);
        } else if (!k.jumps) {
            EXPECT_NE(cursor->anchoredPosition(), k.target) << "eases";
        }
        world.AdvanceSeconds(1.0f, kDt);
        EXPECT_NEAR((cursor->anchoredPosition() - k.target).magnitude(), 0.0f, 1e-3);
    }
    // One more frame with the stick at rest, so that the input does not stay deflected once the
    // hook is gone.
    held = Vector2(0, 0);
    world.Step(kDt);
    Engine::Runtime::RemoveHook(token);

    // Hidden again before the 2.5 s are up, the cursor stays away.
    c->Show();
    // Hiding after 1 s and waiting 3 s more goes well past the 2.5 s delay, so a delayed
    // appearance that was not cancelled by Hide would show up here.
    world.AdvanceSeconds(1.0f, kDt);
    c->Hide();
    world.AdvanceSeconds(3.0f, kDt);
    EXPECT_FALSE(cursor->gameObject()->activeSelf());
}

TEST_F(JamStringsController, APrimaryNoteSoundsAtOnceOnTheJamGroupWithASoftHaptic) {
    // A small mixer with a Jam group under the master, handed over to Assets to keep. It has to be
    // active and known to the audio manager before a note is played, because the voices' output
    // group is compared with it at the end.
    auto* mixer = static_cast<Engine::AudioMixer*>(Engine::Assets::Adopt(Engine::AudioMixer::FromJson(nlohmann::json::parse(R"({
      "root": {"name": "Master", "children": [{"name": "Jam"}]},
      "parameters": [{"name": "Jam Volume", "group": "Jam"}],
      "snapshots": [{"name": "Default"}]})"))));
    Engine::AudioRuntime::Activate(mixer);
    auto* manager = world.Create("Audio Manager")->AddComponent<Zephyn::AudioManager>();
    manager->mixer = mixer;
    manager->jamMixerGroup = mixer->FindMatchingGroups("Jam")[0];
    BuildPad();
    // With a single note the random draw can only give 6, so the checks below can name it.
    keys->notes = {6};
    EnterFromCrate();
    StepUntil([&] { return !recorder->IsStopped(); });
    handler->SetIsRecording(true);
    wide.head->Show();
    world.StepFrames(3, kDt);
    auto* c = wide.controller;

    const double pressedAt = Now();
    Button(XPlatButton::Primary, true);
    EXPECT_EQ(c->CurrentButtonIndex, 6);
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 1);
    EXPECT_FLOAT_EQ(wide.head->transform()->localScale().x, 2.0f) << "the play head pops";
    ASSERT_NE(handler->InstrumentFeedback(), nullptr);
    // A chromatic jam reaches the model at once, on the press itself, where a live string leaves
    // it alone.
    EXPECT_EQ(handler->InstrumentFeedback()->LastNote().notes[0], 6);
    EXPECT_EQ(handler->InstrumentFeedback()->LastNoteObject(), keys);
    world.Step(kDt);
    const auto onsets = RecordedOnsets();
    ASSERT_FALSE(onsets.empty());
    EXPECT_LE(std::llabs(onsets.front() - SampleOf(pressedAt)), SampleOf(kDt) + 1) << "heard in the block of the press's frame";
    int onJam = 0;
    // Counts voices that both play this instrument and go out through the Jam group. Exactly one
    // shows that the note was neither doubled nor sent to another output.
    for (const auto& voice : Zephyn::AudioSystem::SamplePlayer::Instance()->allSamplers())
        if (voice->Settings() == instrument && voice->audioSource()->outputAudioMixerGroup.get() == manager->jamMixerGroup.get()) ++onJam;
    EXPECT_EQ(onJam, 1);
    // A chromatic release sends nothing; the note is queued on the step the player hears.
    Button(XPlatButton::Primary, false);
    EXPECT_EQ(c->CurrentButtonIndex, -1);
    StepUntil([&] { return !handler->CurrentRecording()->events.empty(); });
    EXPECT_EQ(handler->CurrentRecording()->events[0].notes[0], 6);
}

// Follows the router's entries through a repeated set-up, a Disable without a Hide, and a Hide.
// The interface and its direction buttons are separate receivers, so each has to be attached and
// detached along with the jam.
TEST_F(JamStringsController, DirectionButtonsListenOnlyWhileTheirJamDoes) {
    BuildPad();
    keys->notes = {60, 62, 64, 65};
    EnterFromCrate();
    auto* c = wide.controller;
    EXPECT_EQ(Entries(c), 1);
    EXPECT_EQ(Entries(first.up), 1);

    // Set up again without a disable: still one entry each.
    c->Init(handler, keys);
    c->Show();
    EXPECT_EQ(Entries(first.up), 1);
    EXPECT_EQ(Entries(c), 1);

    // Disabled without a hide: neither the interface nor its buttons listen, and the d-pad plays
    // nothing into the ended jam.
    c->Disable();
    // Disable alone must detach the buttons as well. A button left in the router would still get
    // the Up press sent below and set a note on a jam that has ended.
    EXPECT_EQ(Entries(c), 0);
    for (auto* b : {first.up, first.right, first.down, first.left, second.up}) EXPECT_EQ(Entries(b), 0);
    const double last = c->NoteOnEvent().ScheduledPlaytime;
    // Time passes so that a note played after the jam's end would carry a new scheduled time and
    // differ from the saved one.
    world.StepFrames(20, kDt);
    Button(XPlatButton::Up, true);
    EXPECT_EQ(c->CurrentButtonIndex, -1);
    EXPECT_EQ(c->NoteOnEvent().ScheduledPlaytime, last);
    Button(XPlatButton::Up, false);

    // Hide detaches both too, and slides the buttons below the screen.
    c->Init(handler, keys);
    c->Show();
    world.AdvanceSeconds(2.0f, kDt);
    EXPECT_EQ(first.right->GetComponent<Engine::RectTransform>()->anchoredPosition(), Vector2(0, 0));
    c->Hide();
    EXPECT_TRUE(world.logs().Contains("hide button"));
    EXPECT_EQ(Entries(c), 0);
    EXPECT_EQ(Entries(first.up), 0);
    EXPECT_FALSE(c->AlternateEnabled());
    world.AdvanceSeconds(1.0f, kDt);
    // Two screen heights down, which is -1440 on the 720-high wide screen. The distance follows
    // the current height instead of being fixed.
    EXPECT_EQ(first.left->GetComponent<Engine::RectTransform>()->anchoredPosition(), Vector2(0, -2.0f * float(Engine::Screen::height())));
}

// Loads both authored prefabs and plays them without BuildPad, so the buttons, panels, directions
// and callbacks under test are the ones stored in the content.
TEST_F(JamStringsController, TheAuthoredStringAndGamepadTemplatesLoadCleanAndPlay) {
    // Authored as they stand: neither template needs generated content.
    Engine::Assets::SetContentRoot(std::string(ZEPHYN_SOURCE_DIR) + "/content");
    auto* stringObject = Engine::Assets::Load<Engine::GameObject>("jam/JamModeInputString.prefab.json");
    auto* padObject = Engine::Assets::Load<Engine::GameObject>("jam/JamModeInputInterfaceController.prefab.json");
    ASSERT_NE(stringObject, nullptr);
    ASSERT_NE(padObject, nullptr);
    // The log is scanned right after loading, before anything else is set up, so each warning or
    // error raised by the templates is reported with its own message.
    for (const auto& e : world.logs().Entries())
        if (e.type == Engine::LogType::Error || e.type == Engine::LogType::Warning) ADD_FAILURE() << e.message;

    auto* harp = HarpJam({40, 43, 45});
    // Replaces the template HarpJam built by hand. This has to come before Init, which makes the
    // row from whatever template is set at that moment.
    tall.strings->stringInputTemplate = stringObject->GetComponent<JamModeInputString>();
    tall.strings->Init(handler, harp);
    ASSERT_EQ(tall.strings->Strings().size(), 3u);
    JamModeInputString* string = tall.strings->Strings()[2].get();
    ASSERT_NE(string->button.get(), nullptr);
    ASSERT_NE(string->lineRenderer.get(), nullptr);
    EXPECT_NE(string->lineRenderer->gameObject(), stringObject->transform()->GetChild(0)->gameObject()) << "the copy's own line";
    // The tap goes in through the button's callback rather than through the string's own method,
    // so it only works if the copy has wired its button to itself.
    string->button->onTapDown();
    EXPECT_EQ(tall.strings->CurrentButtonIndex, 45);
    world.Step(kDt);
    EXPECT_EQ(string->lineRenderer->positionCount(), 100);

    Engine::GameObject* padCopy = Engine::Instantiate(padObject, wide.group->transform());
    auto* c = padCopy->GetComponent<Zephyn::JamMode::JamModeInputInterfaceController>();
    ASSERT_NE(c, nullptr);
    keys->notes = {60, 62, 64, 65, 67, 69};
    c->Init(handler, keys);
    c->Show();
    ASSERT_EQ(c->InputButtons().size(), 6u);
    // Gives the slide-in time to finish before the stick is used, as the copy was shown only just
    // now.
    world.AdvanceSeconds(2.0f, kDt);
    Stick({-0.9f, 0});
    EXPECT_EQ(c->CurrentButtonIndex, 65) << "the fourth initial button points left";
    Stick({0, 0});
    EXPECT_EQ(c->CurrentButtonIndex, -1);
}

}  // namespace
