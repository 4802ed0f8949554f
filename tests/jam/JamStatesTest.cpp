// The jam states on stepped frames: entering jam mode from the planet-complete sequence and from
// the record crate, waiting for the bar or the intro beat, leaving with Back, and the save
// sequence from the record to the crate and back to planet selection.
#include "JamModeFixture.h"
#include "audio/AudioLoopObject.h"
#include "audio/Sampler.h"
#include "engine/testing/Headless.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIZoomButton.h"
#include "world/GalaxyManager.h"
#include "world/PlanetHeaderLogo.h"
#include "world/SunObject.h"

using namespace JamTest;

namespace {

// Adds waits for bars, beats and the save sequence to the jam scene. The helpers step frames
// themselves, so the state time moves on while they run.
class JamStates : public JamModeWorld {
protected:
    // A planet intro beat of the given bars: one long take.
    Zephyn::AudioSystem::AudioLoopObject* IntroBeat(int bars) {
        auto* loop = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioLoopObject>();
        // 8 * kRate samples at kRate make 8 seconds. Two bars of four beats at tempo 120 take 4
        // seconds, so the beat is still sounding when a test watches it fade.
        std::vector<float> take(size_t(8 * kRate), 0.1f);
        loop->audioClips.emplace_back(Engine::AudioClip::Create("beat", 8 * kRate, 1, kRate, take));
        loop->loopLength = bars;
        loop->tempo = 120;
        // The beat is read from the planet's data, so tests call this before they enter jam mode.
        planetData->introBeat = loop;
        return loop;
    }

    // Counts bar ticks from now on.
    int* CountBars() {
        auto count = std::make_shared<int>(0);
        _barCounts.push_back(count);
        // The handler stays subscribed for the rest of the test and raises OnNextBar.Count(), so a
        // check that the count is 0 has to come before this call.
        clock->OnNextBar.Add([count] { ++*count; });
        return count.get();
    }

    // Whether the beat's voice loses volume over the next frames.
    bool Fading(const Zephyn::AudioSystem::Sampler::Handle& beat) {
        // Compares the volume before and after three frames. A volume that merely holds gives
        // false, so the same call also proves that a beat is not fading yet.
        Engine::AudioSource* source = beat.sampler()->audioSource();
        const float before = source->volume;
        world.StepFrames(3, kDt);
        return source->volume < before;
    }

    void ListenToTheJam() {
        // The probe takes the recording that is current now, so this must follow the entry into
        // jam mode.
        probe->recording = handler->CurrentRecording();
        probe->Listen();
    }

    void RunToIdle() {
        // A jam can be left only once it has run for two seconds.
        StepToStateTime(2.0f);
        handler->SaveAndContinue();
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(root->GetCurrentState(), saveState);
        StepUntil([&] { return saveState->CurrentSubState() == Sub::RecordIdle; });
    }

private:
    // Shares ownership of the counts with the clock's handlers, so the plain pointers from
    // CountBars stay valid for the whole test.
    std::vector<std::shared_ptr<int>> _barCounts;
};

// Coming from the crate, jam mode sets up the core itself, waits one second, restarts the clock
// and then starts the recorder on a bar. The test follows these steps in order.
TEST_F(JamStates, FromTheCrateTheClockRestartsAfterASecondAndTheRecorderStartsAtTheNextBar) {
    auto* logo = world.Create("Header logo")->AddComponent<Zephyn::PlanetHeaderLogo>();
    planet->planetHeaderLogo = logo;
    // Shown first, so that finding it hidden after the entry means that jam mode did it.
    logo->Show();
    EnterFromCrate();
    EXPECT_TRUE(logo->IsHidden()) << "the planet's title makes way for the jam";
    ListenToTheJam();
    EXPECT_EQ(camera->GetCameraMode(), Zephyn::CameraController::CameraMode::JamMode);
    EXPECT_TRUE(handler->IsActive());
    // The core is taken out of the planet, turned, put on the jam framing and given its colour.
    EXPECT_EQ(core->transform()->parent(), nullptr);
    // Compared as an angle, because two quaternions of opposite sign describe the same rotation.
    EXPECT_NEAR(Engine::Quaternion::Angle(core->transform()->rotation(), Engine::Quaternion::Euler(-50, 45, 0)), 0.0f, 0.01f);
    EXPECT_EQ(core->transform()->localScale(), Engine::Vector3(2.1f, 2.1f, 2.1f)) << "portrait";
    // The viewport point of the tall composition in the fixture; the wide one would give 0.75 and
    // 0.5.
    const Engine::Vector3 framed = camera->Camera()->ViewportToWorldPoint(Engine::Vector3(0.5f, 0.25f, 0.0f));
    EXPECT_NEAR(Engine::Vector3::Distance(core->transform()->position(), framed), 0.0f, 1e-4f);
    EXPECT_EQ(core->CurrentColor(), style->planetCoreUnlockedColor);
    EXPECT_FLOAT_EQ(core->OffsetTarget(), 5.0f);
    EXPECT_TRUE(blob->activeSelf());
    ASSERT_NE(core->SpawnedInstrument(), nullptr);
    EXPECT_EQ(jamState->JamModeInstrument(), core->SpawnedInstrument());
    EXPECT_TRUE(core->SpawnedInstrument()->instrumentActive->activeSelf()) << "the model in its active look";
    EXPECT_EQ(handler->ExitLocation(), JamModeHandler::ExitLocations::PlanetSelect);

    // 0.95 and 1.05 lie on either side of the one-second wait, with room for the length of a
    // frame.
    StepToStateTime(0.95f);
    EXPECT_FALSE(world.logs().Contains("start metronome"));
    StepToStateTime(1.05f);
    EXPECT_TRUE(world.logs().Contains("start metronome"));
    EXPECT_TRUE(recorder->IsStopped());
    // Counting starts after the restart, so bar 1 is the first bar of the restarted clock.
    int* bars = CountBars();
    StepUntil([&] { return *bars == 1; });
    EXPECT_FALSE(recorder->IsStopped()) << "the first bar after the restart starts the recorder";
    // The recorder runs but has not stepped yet: -1 is the place before step 0, so the next tick
    // lands on step 0.
    EXPECT_EQ(handler->CurrentRecording()->InternalStep(), -1);
    // Emptied so that ticks[0] is the first tick after the recorder's start and not an older one.
    probe->ticks.clear();
    StepUntil([&] { return !probe->ticks.empty(); });
    EXPECT_EQ(probe->ticks[0].step, 0);
    EXPECT_FALSE(jamState->WaitsForBar());
}

// With an intro beat of two bars the first bar tick only counts; the second starts the recorder
// and begins the fade.
TEST_F(JamStates, AnIntroBeatOfTwoBarsPlaysFirstAndFadesAsTheRecorderStarts) {
    IntroBeat(2);
    EnterFromCrate();
    ListenToTheJam();
    StepToStateTime(1.05f);
    // The handle is kept so that the voice can still be looked at while it fades and after it has
    // stopped.
    const Zephyn::AudioSystem::Sampler::Handle beat = jamState->IntroBeatSampler();
    ASSERT_TRUE(beat.IsCurrent());
    int* bars = CountBars();
    StepUntil([&] { return *bars == 1; });
    EXPECT_TRUE(recorder->IsStopped());
    EXPECT_FALSE(Fading(beat));
    StepUntil([&] { return *bars == 2; });
    EXPECT_FALSE(recorder->IsStopped()) << "at the second bar tick";
    EXPECT_TRUE(Fading(beat)) << "the beat fades out";
    EXPECT_EQ(jamState->BarsWaited(), 2);
    probe->ticks.clear();
    StepUntil([&] { return !probe->ticks.empty(); });
    EXPECT_EQ(probe->ticks[0].step, 0) << "the counters are still at -1 from the reset";
    // A little more than the one-second fade, which began at the second bar.
    world.AdvanceSeconds(1.1f, kDt);
    EXPECT_FALSE(beat.sampler()->audioSource()->isPlaying()) << "faded out over a second";
}

// The other way in: the clock already runs and is not restarted, so the recorder starts on the
// first bar even though the planet has an intro beat of two bars.
TEST_F(JamStates, FromThePlanetCompleteSequenceTheBeatRunsOnAndTheRecorderStartsOnTheBar) {
    // A recording left from an earlier jam on the handler.
    handler->Init(keys);
    handler->CurrentRecording()->RecordNoteEvent(Event(2, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    // Keeps hold of the old recording, so the test can see that entering the jam empties it.
    auto earlier = handler->CurrentRecording();
    handler->SetIsActive(false);
    IntroBeat(2);
    world.logs().Clear();

    // Passing through this state is what tells jam mode that it follows the sequence and not the
    // crate.
    root->ChangeState<Zephyn::GameStates::StatePlanetComplete>();
    root->ChangeState<StateJamMode>();
    EXPECT_TRUE(earlier->events.empty()) << "the earlier jam's recording is cleared";
    // The quiet version of the sequence spawns nothing, so null shows that jam mode added no model
    // of its own.
    EXPECT_EQ(core->SpawnedInstrument(), nullptr) << "the sequence spawned the model already";
    EXPECT_EQ(core->transform()->parent(), planet->transform());
    EXPECT_EQ(handler->ExitLocation(), JamModeHandler::ExitLocations::PlanetSelect);
    EXPECT_TRUE(recorder->IsStopped());
    ListenToTheJam();
    // Well past the one second after which the way from the crate restarts the clock.
    world.AdvanceSeconds(1.5f, kDt);
    EXPECT_FALSE(world.logs().Contains("start metronome")) << "no restart";
    int* bars = CountBars();
    StepUntil([&] { return *bars == 1; });
    EXPECT_FALSE(recorder->IsStopped()) << "the intro beat is not waited for";
    EXPECT_EQ(handler->CurrentRecording()->InternalStep(), -1) << "set to the step before the bar's first";
    probe->ticks.clear();
    StepUntil([&] { return !probe->ticks.empty(); });
    EXPECT_EQ(probe->ticks[0].step, 0);
}

TEST_F(JamStates, BackLeavesFromTwoSecondsOn) {
    EnterFromCrate();
    StepToStateTime(1.5f);
    Press(XPlatButton::Back);
    EXPECT_EQ(root->GetCurrentState(), jamState);
    // StepToStateTime stops less than a frame short of two seconds or just on it; the frame that
    // Press steps then carries the state time past the limit.
    StepToStateTime(2.0f);
    Press(XPlatButton::Back);
    EXPECT_EQ(root->GetCurrentState(), saveState);
    EXPECT_FALSE(blob->activeSelf()) << "the blob goes with jam mode";
}

// Leaves while the recorder still waits for its bar. The wait has to take its handler off the
// clock, or the next jam would count each bar twice.
TEST_F(JamStates, LeavingBeforeTheRecorderStartsEndsTheWaitAndTheIntroBeat) {
    IntroBeat(2);
    EnterFromCrate();
    StepToStateTime(2.0f);
    const Zephyn::AudioSystem::Sampler::Handle beat = jamState->IntroBeatSampler();
    ASSERT_TRUE(beat.IsCurrent());
    ASSERT_TRUE(jamState->WaitsForBar());
    // Called directly, without a navigation button; the save sequence still follows, as the wait
    // further down expects.
    jamState->Exit();
    EXPECT_FALSE(jamState->WaitsForBar());
    // Checked before CountBars is used, whose own handler would make the count 1.
    EXPECT_EQ(clock->OnNextBar.Count(), 0);
    EXPECT_TRUE(Fading(beat)) << "the intro beat fades with jam mode";

    // Through the save sequence and back into another jam: the bars are counted once.
    StepUntil([&] { return root->GetCurrentState() == saveState && saveState->CurrentSubState() == Sub::RecordIdle; });
    Press(XPlatButton::Primary);
    StepUntil([&] { return root->GetCurrentState() == planetSelect; });
    EnterFromCrate();
    StepToStateTime(1.05f);
    int* bars = CountBars();
    StepUntil([&] { return *bars == 1; });
    // One bar, one count. A handler left over from the first jam would have made it 2.
    EXPECT_EQ(jamState->BarsWaited(), 1);
    EXPECT_TRUE(jamState->IntroBeatSampler().IsCurrent());
}

// Follows one record through every sub-state of the save sequence, and checks at each what has
// been switched, moved or saved by then.
TEST_F(JamStates, TheSaveSequenceSavesShowsTheRecordAndSendsItToTheCrate) {
    // A second instrument with its own planet, so that the box has another record to show beside
    // the jammed one.
    auto* otherKeys = MakeJam<JamModeObjectChromatic>("OtherKeys");
    otherKeys->unlockPlanetID = "Planet_Other";
    box->jamModeObjects.emplace_back(otherKeys);
    Engine::GameObject* discTemplate = world.Create("Disc");
    discTemplate->AddComponent<Engine::RectTransform>();
    box->recordTemplate = discTemplate->AddComponent<PlanetRecord>();
    discTemplate->SetActive(false);
    // The order of completion gives the places in the box: Planet_Other gets place 0 and the
    // jammed planet comes after it.
    progress->RegisterPlanetCompleted("Planet_Other");
    progress->RegisterPlanetCompleted(kPlanetId);
    EnterFromCrate();
    auto recording = handler->CurrentRecording();
    recording->RecordNoteEvent(Event(0, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    // Step 3 gets its note-off before its note-on. The dot goes by the first event, so it is drawn
    // small and black despite the later note.
    recording->RecordNoteEvent(Event(3, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOff));
    recording->RecordNoteEvent(Event(3, 1, 0.0, 0.0, 0.0f, 0.0f, 1.0f, EventTypes::NoteOn));
    StepToStateTime(2.0f);
    handler->SaveAndContinue();
    ASSERT_EQ(root->GetCurrentState(), saveState);

    // ShowRecord: saved at once, the record's back drawn, the camera let go, the crate hidden.
    EXPECT_EQ(saveState->CurrentSubState(), Sub::ShowRecord);
    // The file is there already in the first sub-state, so the save does not depend on the player
    // going on to the crate.
    EXPECT_TRUE(std::filesystem::exists(JamFilePath()));
    EXPECT_TRUE(world.logs().Contains("#Recorder#saving recording"));
    EXPECT_EQ(camera->GetCameraMode(), Zephyn::CameraController::CameraMode::None);
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_TRUE(saveState->canvasObject->activeSelf());
    EXPECT_EQ(back->centerCircle->color, style->planetCoreUnlockedColor);
    EXPECT_EQ(back->recordingDots[0]->color, Engine::Color(1, 1, 1, 1));
    EXPECT_EQ(back->recordingDots[0]->GetComponent<Engine::RectTransform>()->sizeDelta(), Engine::Vector2(15, 15));
    EXPECT_EQ(back->recordingDots[3]->color, Engine::Color(0, 0, 0, 1)) << "its first event is a note-off";
    EXPECT_EQ(back->recordingDots[3]->GetComponent<Engine::RectTransform>()->sizeDelta(), Engine::Vector2(2, 2));
    EXPECT_TRUE(world.logs().Contains("jam instrument cover not set"));
    // False because this jam holds notes; an empty jam gives true.
    EXPECT_FALSE(saveState->SkipBackIdle());

    StepUntil([&] { return saveState->CurrentSubState() != Sub::ShowRecord; });
    EXPECT_EQ(saveState->CurrentSubState(), Sub::RecordIdle);
    EXPECT_GT(saveState->Timer(), -1.0f);
    EXPECT_EQ(saveState->saveJamPanel->anchoredPosition(), Engine::Vector2(0, 0)) << "the record has come up";
    // Depth 20 and the centre of the view come from the cover composition set in the fixture.
    const Engine::Vector3 framed = camera->Camera()->ViewportToWorldPoint(Engine::Vector3(0.5f, 0.5f, 20.0f));
    EXPECT_NEAR(Engine::Vector3::Distance(core->transform()->position(), framed), 0.0f, 1e-3f) << "the core is on its cover framing";

    // RecordIdle waits for the player: two fingers are not a tap.
    world.AdvanceSeconds(3.0f, kDt);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::RecordIdle);
    Engine::HeadlessInput::TouchDown(1, {100, 100});
    Engine::HeadlessInput::TouchDown(2, {200, 100});
    // Three frames with both fingers down show that the pair is ignored for as long as it lasts,
    // not just in its first frame.
    world.StepFrames(3, kDt);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::RecordIdle);
    // The lifted finger counts in the frame that shows its end, and is gone in the next.
    Engine::HeadlessInput::TouchUp(2, {200, 100});
    world.Step(kDt);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::RecordIdle);
    world.Step(kDt);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::AnimateRecordToCrateHover) << "one finger is";
    // Lifted so that no touch is left down in the sub-states that follow.
    Engine::HeadlessInput::TouchUp(1, {100, 100});
    EXPECT_TRUE(crate->activeSelf());

    StepUntil([&] { return saveState->CurrentSubState() == Sub::AnimateRecordToCrate; });
    EXPECT_EQ(saveState->saveJamPanel->sizeDelta(), Engine::Vector2(300, 300));
    EXPECT_EQ(saveState->saveJamPanel->transform()->parent(), crate->transform()) << "the record goes into the crate";
    EXPECT_TRUE(planet->MusicStopped());
    // Read through the test's own reference, since the recorder lets go of its recordings shortly
    // after.
    EXPECT_EQ(recording->recorderMode, Recorder::Mode::Playback);

    StepUntil([&] { return saveState->CurrentSubState() == Sub::RecordToCrateImpact; });
    const Engine::Vector3 landing = box->GetRecordPosition(keys);
    // The box stands at the crate's origin, so a place in the box can be compared with the panel's
    // position local to the crate.
    EXPECT_NEAR(Engine::Vector3::Distance(saveState->saveJamPanel->transform()->localPosition(), landing), 0.0f, 1e-4f);
    EXPECT_EQ(landing, RecordBox::RecordPlace(2)) << "after the two completed planets";
    // The recorder is switched off in the frame after the impact begins, not by the change of
    // sub-state itself.
    world.Step(kDt);
    EXPECT_FALSE(recorder->IsActive()) << "the recorder is switched off as the record lands";
    EXPECT_TRUE(recorder->recordings16.empty());

    StepUntil([&] { return saveState->CurrentSubState() == Sub::AnimateRecordToCrateOut; });
    // Down by 100 from the fixture's y of 1, with x and z unchanged.
    EXPECT_EQ(crate->transform()->localPosition(), Engine::Vector3(3.0f, -99.0f, 0.0f));
    StepUntil([&] { return root->GetCurrentState() != saveState; });
    EXPECT_EQ(root->GetCurrentState(), planetSelect);
    EXPECT_FALSE(handler->IsActive());
    EXPECT_FALSE(tall.group->gameObject()->activeSelf());
    EXPECT_FALSE(crate->activeSelf());
    EXPECT_FALSE(saveState->canvasObject->activeSelf());
    // Entering had taken the core out of the planet; the sequence has to put it back at the
    // planet's centre.
    EXPECT_EQ(core->transform()->parent(), planet->transform());
    EXPECT_EQ(core->transform()->localPosition(), Engine::Vector3::zero);
    EXPECT_FALSE(core->SpawnedInstrument()->instrumentActive->activeSelf()) << "the model is hidden";

    // The other completed planet's record stands in the box at its place in the completion order;
    // the jammed planet's place stays free for the new record.
    ASSERT_EQ(box->transform()->childCount(), 1);
    Engine::Transform* disc = box->transform()->GetChild(0);
    EXPECT_EQ(disc->localPosition(), RecordBox::RecordPlace(0));
    // A disc 300 wide at a scale of 1/150 comes out 2 units wide.
    EXPECT_FLOAT_EQ(disc->localScale().x, 1.0f / 150.0f);
    EXPECT_EQ(disc->GetComponent<Engine::RectTransform>()->sizeDelta(), Engine::Vector2(300, 300));
}

TEST_F(JamStates, TheSubStatesTakeAPressOfPrimaryOrBackAndRefuseUnknownOnes) {
    EnterFromCrate();
    RunToIdle();
    Press(XPlatButton::Back);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::AnimateRecordToCrateHover);
    // Puts the sequence back to idle by hand, so that the second button can be tried without
    // another jam.
    saveState->SetState(Sub::RecordIdle);
    // A frame between the presses shows that the first one is not taken again.
    world.Step(kDt);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::RecordIdle);
    Press(XPlatButton::Primary);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::AnimateRecordToCrateHover);
    // 9 is no value of the enum. The check after it shows that the refused call leaves the current
    // sub-state as it was.
    EXPECT_THROW(saveState->SetState(static_cast<Sub>(9)), Engine::ArgumentOutOfRangeException);
    EXPECT_EQ(saveState->CurrentSubState(), Sub::AnimateRecordToCrateHover);
}

// Nothing is recorded before the save, yet the file is written and the sequence still reaches its
// idle sub-state.
TEST_F(JamStates, AnEmptyJamIsStillSavedAndItsRecordIsAllBlack) {
    EnterFromCrate();
    RunToIdle();
    EXPECT_TRUE(saveState->SkipBackIdle());
    EXPECT_TRUE(std::filesystem::exists(JamFilePath()));
    for (const auto& dot : back->recordingDots) EXPECT_EQ(dot->color, Engine::Color(0, 0, 0, 1));
}

TEST_F(JamStates, AJamThatWasNeverSetUpGoesStraightBackAndSavesNothing) {
    // Removed before the entry, since the instrument is what the handler is set up with; without
    // one it stays not set up and has nothing to save.
    planetData->jamModeInstrument.Reset();
    EnterFromCrate();
    EXPECT_TRUE(world.logs().Contains("no jam-mode instrument set for Tinewood"));
    EXPECT_FALSE(handler->IsSetUp());
    StepToStateTime(2.0f);
    Press(XPlatButton::Back);
    EXPECT_EQ(root->GetCurrentState(), planetSelect);
    EXPECT_FALSE(std::filesystem::exists(JamFilePath()));
    EXPECT_FALSE(world.logs().Contains("#Recorder#saving recording"));

    // Without a current planet jam mode does nothing, every frame, and leaves the same way.
    root->ClearCurrentPlanet();
    world.logs().Clear();
    EnterFromCrate();
    EXPECT_TRUE(world.logs().Contains("Current planet was null!!"));
    world.Step(kDt);
    // One message from entering and one from the single frame stepped make two.
    EXPECT_EQ(world.logs().Count("Current planet was null!!"), 2);
    StepToStateTime(2.0f);
    Press(XPlatButton::Back);
    EXPECT_EQ(root->GetCurrentState(), planetSelect);
    EXPECT_FALSE(std::filesystem::exists(JamFilePath()));
}

TEST_F(JamStates, TheNextSaveSequenceStartsWithThePanelAndCrateWhereTheFirstFoundThem) {
    // Place and parent are noted before the first sequence moves the crate and hangs the panel
    // under it.
    const Engine::Vector3 crateAt = crate->transform()->localPosition();
    Engine::Transform* panelParent = saveState->saveJamPanel->transform()->parent();
    EnterFromCrate();
    RunToIdle();
    Press(XPlatButton::Primary);
    StepUntil([&] { return root->GetCurrentState() == planetSelect; });
    // Makes sure the first run really moved the crate; otherwise the equal positions further down
    // would prove nothing.
    ASSERT_NE(crate->transform()->localPosition(), crateAt);

    EnterFromCrate();
    RunToIdle();
    EXPECT_EQ(crate->transform()->localPosition(), crateAt);
    EXPECT_EQ(saveState->saveJamPanel->transform()->parent(), panelParent);
    // The first run left the panel at 300 by 300, so 200 shows that the starting size was put
    // back.
    EXPECT_EQ(saveState->saveJamPanel->sizeDelta(), Engine::Vector2(200, 200));
}

TEST_F(JamStates, LeavingForThePlanetSelectionBringsThePlanetsBack) {
    sunSystem->SetLoadedPlanets({Engine::Ref<Zephyn::Planet>(planet)});
    EnterFromCrate();
    RunToIdle();
    // Hidden in both ways, by its own hiding and by its object being switched off, and only once
    // the sequence is idle, so that it is the leaving that has to undo both.
    planet->HidePlanet();
    planet->gameObject()->SetActive(false);
    Press(XPlatButton::Primary);
    StepUntil([&] { return root->GetCurrentState() != saveState; });
    EXPECT_EQ(root->GetCurrentState(), planetSelect);
    EXPECT_TRUE(planet->gameObject()->activeSelf()) << "every planet of the system is shown again";
    EXPECT_FALSE(planet->IsHidden());
    EXPECT_TRUE(sunSystem->gameObject()->activeSelf());
}

TEST_F(JamStates, LeavingForTheSunSelectionHidesTheSystemAndSettlesItsSun) {
    sunSystem->SetLoadedPlanets({Engine::Ref<Zephyn::Planet>(planet)});
    auto* galaxy = world.Create("Galaxy")->AddComponent<Zephyn::GalaxyManager>();
    Engine::GameObject* sunObject = world.Create("Galaxy sun");
    sunObject->transform()->SetPosition(Engine::Vector3(-4, 2, 0));  // away from the system's own sun
    auto* sun = sunObject->AddComponent<Zephyn::SunObject>();
    sun->sunSystem = sunSystem;
    Engine::GameObject* holder = world.Create("Sun holder", sunObject->transform());
    // Off centre on purpose, so that the zero checked after the sequence shows the sun was
    // settled.
    holder->transform()->SetLocalPosition(Engine::Vector3(7, 3, 1));
    sun->sunGFXHolder = holder;
    sun->sunGFX = world.Create("Sun body", holder->transform());
    galaxy->suns = {Engine::Ref<Zephyn::SunObject>(sun)};
    galaxy->SetCurrentSun(sun);
    // The crate was opened from the galaxy view, which had already shown its first sun completed.
    galaxy->UpdateSunCompleted();

    EnterFromCrate();
    // Replaces the way back that EnterFromCrate has just set, so the sequence ends in the sun
    // selection.
    jamState->SetCameFromSunSelect();
    RunToIdle();
    Press(XPlatButton::Primary);
    StepUntil([&] { return root->GetCurrentState() != saveState; });
    EXPECT_EQ(root->GetCurrentState(), sunSelect);
    EXPECT_FALSE(sunSystem->gameObject()->activeSelf());
    EXPECT_FALSE(sunSystem->sunObject->activeSelf());
    EXPECT_TRUE(sun->OrbitIsPaused());
    EXPECT_EQ(holder->transform()->localPosition(), Engine::Vector3::zero);
    EXPECT_EQ(sun->sunGFX->transform()->localScale(), sun->GetIdleScale());
    // The system now follows its sun in the galaxy view, once it has finished hiding on the sun.
    world.AdvanceSeconds(2.1f, kDt);
    // The sequence left the system switched off; it has to be active for the next frame to move
    // it.
    sunSystem->gameObject()->SetActive(true);
    world.Step(kDt);
    // The expected place is the sun's holder, pushed along the camera's view direction by
    // trackOffset.
    EXPECT_NEAR(Engine::Vector3::Distance(sunSystem->transform()->position(),
                                          holder->transform()->position() + camera->Camera()->transform()->forward() * sunSystem->trackOffset),
                0.0f, 1e-3f);
}

}  // namespace

namespace {

// Runs the jam states with a touch layout in place, which the zoom button needs in order to be
// offered.
class JamStatesOnTouch : public JamStates {
protected:
    void SetUp() override {
        JamStates::SetUp();
        Engine::GameObject* group = world.Create("Touch");
        touch = group->AddComponent<Zephyn::UI::UIGroupPointer>();
        zoom = world.Create("Zoom", group->transform())->AddComponent<Zephyn::UI::UIZoomButton>();
        touch->uiZoomButton = zoom;
        // Both orientations share one group, so the result does not depend on the screen's shape.
        uiRoot->uiPortrait = touch;
        uiRoot->uiLandscape = touch;
        // Sets the type to Switch, after which one frame has to settle on the touch group; the
        // ASSERT confirms that before a test relies on it.
        uiRoot->SetCurrentUI(Zephyn::UI::UIHandler::UITypes::Switch);
        world.StepFrames(1, 1.0f / 30.0f);
        ASSERT_EQ(Zephyn::UI::UIHandler::CurrentUI(), touch);
    }
    Zephyn::UI::UIGroupPointer* touch = nullptr;
    Zephyn::UI::UIZoomButton* zoom = nullptr;
};

TEST_F(JamStatesOnTouch, TheZoomButtonIsOfferedAfterFiveSecondsOfJamming) {
    EnterFromCrate();
    // Hidden after the entry, so that seeing it later means the jam state brought it up.
    zoom->Hide();
    // 4.9 and 5.1 enclose the five-second mark with more than a frame's room.
    StepToStateTime(4.9f);
    EXPECT_FALSE(zoom->IsShown()) << "not while the player has only just started";
    StepToStateTime(5.1f);
    EXPECT_TRUE(zoom->IsShown());
    EXPECT_EQ(root->GetCurrentState(), jamState);
}

}  // namespace
