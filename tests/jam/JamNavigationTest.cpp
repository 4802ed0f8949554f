// The jam navigation: the gamepad's record, clear and save buttons with their legend lines, and the
// touch record and clear buttons with their captions and bounce.
#include "JamModeFixture.h"
#include "ui/LegendItem.h"
#include "ui/ZephynUIButton.h"

namespace {

using namespace JamTest;
using Zephyn::UI::ZephynUIButton;
using Zephyn::UI::Switch::LegendItem;

class JamNavigation : public JamModeWorld {
protected:
    // The input mode as the input table reports it, so that the router hands out gamepad buttons.
    void ControllerMode(bool state) {
        GameManager::Instance();
        const int token = Engine::Runtime::AddHook(Engine::FramePhase::Input, Engine::FrameOrder::GameFeeds,
                                                   [state] { XPlatInputTestAccess::ControllerMode(state); });
        world.Step(kDt);
        Engine::Runtime::RemoveHook(token);
        world.Step(kDt);
        ASSERT_EQ(GameManager::InControllerMode(), state);
    }

    LegendItem* Line(const std::string& name) {
        Engine::GameObject* go = world.Create(name, wide.pad->transform());
        go->AddComponent<Engine::RectTransform>();
        auto* item = go->AddComponent<LegendItem>();
        item->textField = world.Create(name + " Text", go->transform())->AddComponent<Engine::Text>();
        return item;
    }

    ZephynUIButton* TouchButton(const std::string& name) {
        Engine::GameObject* go = world.Create(name, tall.normal->transform());
        go->AddComponent<Engine::RectTransform>();
        auto* button = go->AddComponent<ZephynUIButton>();
        world.Create(name + " Label", go->transform())->AddComponent<Engine::Text>();
        return button;
    }

    void AddEvent() {
        auto recording = handler->CurrentRecording();
        ASSERT_TRUE(recording);
        recording->events.emplace_back(0, 3, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn);
    }
};

TEST_F(JamNavigation, CycleSwitchesRecordingRetryClearsAndBackSavesWithTheLegendFollowing) {
    auto* pad = wide.pad;
    pad->recordLegend = Line("Record Line");
    pad->clearButtonLegend = Line("Clear Line");
    pad->playRandomLegend = Line("Random Line");
    pad->continueLegend = Line("Continue Line");
    pad->recordLegendData = Zephyn::UI::Switch::LegendData(Zephyn::ButtonIconHandler::ControllerButtons::Y, Engine::LocalizedString());
    handler->debugForceController = true;
    XPlatInputManager::Instance()->inputModeSwitchingDisabled = true;
    ControllerMode(true);
    EnterFromCrate();
    ASSERT_EQ(handler->Navigation(), pad);
    ASSERT_TRUE(pad->gameObject()->activeSelf());
    EXPECT_TRUE(pad->recordLegend->GetLegendData().IsSameRecord(pad->recordLegendData)) << "the lines show their records";
    EXPECT_FALSE(pad->clearButtonLegend->gameObject()->activeSelf()) << "nothing to clear yet";

    // Shown again (as after a change of input mode): Cycle still switches once per press.
    pad->Show();
    world.Step(kDt);
    Press(XPlatButton::Cycle);
    EXPECT_TRUE(handler->IsRecording());
    EXPECT_EQ(pad->recordLegend->textField->color, Engine::Color(1, 0, 0, 1));
    Press(XPlatButton::Cycle);
    EXPECT_FALSE(handler->IsRecording());
    EXPECT_EQ(pad->recordLegend->textField->color, Engine::Color(1, 1, 1, 1));

    // The clear line shows once there is something to clear, and stays after a clear; Retry
    // clears whatever the flag says.
    AddEvent();
    Press(XPlatButton::Retry);
    EXPECT_TRUE(handler->CurrentRecording()->events.empty()) << "cleared with the line hidden";
    handler->SetClearActive();
    EXPECT_TRUE(pad->ClearIsActive());
    EXPECT_TRUE(pad->clearButtonLegend->gameObject()->activeSelf());
    AddEvent();
    Press(XPlatButton::Retry);
    EXPECT_TRUE(handler->CurrentRecording()->events.empty());
    EXPECT_TRUE(pad->clearButtonLegend->gameObject()->activeSelf()) << "stays until the next set-up";
    pad->Init(handler);
    EXPECT_FALSE(pad->clearButtonLegend->gameObject()->activeSelf());
    EXPECT_FALSE(pad->SaveIsActive());

    // Back during the first 2 s of the jam is ignored; later it saves, and the hidden navigation
    // no longer listens.
    Press(XPlatButton::Back);
    EXPECT_EQ(root->GetCurrentState(), jamState);
    StepToStateTime(2.1f);
    Press(XPlatButton::Back);
    EXPECT_EQ(root->GetCurrentState(), saveState);
    EXPECT_FALSE(pad->gameObject()->activeSelf());
    const bool recording = handler->IsRecording();
    Press(XPlatButton::Cycle);
    EXPECT_EQ(handler->IsRecording(), recording);
}

TEST_F(JamNavigation, TheTouchRecordButtonShowsItsStateAndBounces) {
    world.WriteContent("localization/Jam.json",
                       R"({"Record": {"en": "Record"}, "Clear": {"en": "Clear"}, "Recording": {"en": "Recording"}})");
    auto* nav = tall.normal;
    nav->recordButton = TouchButton("Record Button");
    nav->clearButton = TouchButton("Clear Button");
    nav->recordButtonImage = nav->recordButton->gameObject()->AddComponent<Engine::Image>();
    nav->localizedRecord = {"Jam", "Record"};
    nav->localizedClear = {"Jam", "Clear"};
    nav->localizedRecording = {"Jam", "Recording"};
    bool stale = false;
    nav->recordButton->onTapUp = [&stale] { stale = true; };
    EnterFromCrate();
    ASSERT_EQ(handler->Navigation(), nav);
    auto label = [](ZephynUIButton* b) { return b->buttonLabel.get(); };
    EXPECT_EQ(label(nav->clearButton)->text(), "Clear");

    auto tap = [](ZephynUIButton* b) { b->onTapUp(); };
    tap(nav->recordButton);
    EXPECT_FALSE(stale) << "the release is bound anew, not added to";
    EXPECT_TRUE(handler->IsRecording());
    EXPECT_EQ(label(nav->recordButton)->text(), "Recording");
    EXPECT_EQ(label(nav->recordButton)->color, Engine::Color(1, 1, 1, 1));
    EXPECT_EQ(nav->recordButtonImage->color, Engine::Color(1, 0, 0, 1));
    world.AdvanceSeconds(1.0f, kDt);

    // Tapped while recording: off, the idle caption in black on white, and a bounce from 1.25.
    tap(nav->recordButton);
    EXPECT_FALSE(handler->IsRecording());
    EXPECT_EQ(label(nav->recordButton)->text(), "Record");
    EXPECT_EQ(label(nav->recordButton)->color, Engine::Color(0, 0, 0, 1));
    EXPECT_EQ(nav->recordButtonImage->color, Engine::Color(1, 1, 1, 1));
    float largest = 0.0f;
    for (int i = 0; i < 4; ++i) {
        world.Step(kDt);
        largest = std::max(largest, nav->recordButton->transform()->localScale().x);
    }
    EXPECT_GT(largest, 1.2f);
    EXPECT_LE(largest, 1.25f);
    world.AdvanceSeconds(0.6f, kDt);
    EXPECT_EQ(nav->recordButton->transform()->localScale(), Engine::Vector3(1, 1, 1));

    // The clear button clears whatever the flag says.
    EXPECT_FALSE(nav->ClearIsActive());
    AddEvent();
    tap(nav->clearButton);
    EXPECT_TRUE(handler->CurrentRecording()->events.empty());

    // Saving hands over to the save sequence once the jam has run 2 s.
    nav->OnTapSave();
    EXPECT_EQ(root->GetCurrentState(), jamState);
    StepToStateTime(2.1f);
    nav->OnTapSave();
    EXPECT_EQ(root->GetCurrentState(), saveState);
}

}  // namespace
