/*
 * Runs the panel through open, browse, load and close. Show activates it, binds the lines once
 * through Init, starts the background and line animations and registers for controller input; the
 * controller handlers then move a cursor over unlocked records, where a column is a line and a row
 * is a record in it. FocusOnRecord only queues a focus change, which Update applies some frames
 * later. LoadRecord sets _loadingRecord, which blocks focus, cursor and further loads until
 * OnRecordLoadFailed or the next Show clears it.
 */
#include "ui/UIRecordCrateController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/AudioEventTrigger.h"
#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "flow/GameHandler.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "jam/crate/JamModeRecordLine.h"
#include "jam/crate/UIJamModeRecordButton.h"
#include "jam/states/StateRecordCrate.h"
#include "world/GalaxyManager.h"
#include "world/GalaxyObject.h"
#include "world/PlanetDataObject.h"
#include "world/SunObject.h"
#include "world/SunSystem.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIRecordCrateController)

using Heddlow::Utilities::Ticker;
using JamMode::JamModeRecordLine;

namespace {
void Resize(const Engine::Ref<Engine::RectTransform>& ref, Engine::Vector2 from, Engine::Vector2 to, float t) {
    if (Engine::RectTransform* r = ref.get()) r->SetSizeDelta(Engine::Vector2::Lerp(from, to, Engine::Mathf::Clamp01(t)));
}

// Floor division keeps the result in 0 to n - 1 for negative c too, where the % operator would
// stay negative: Wrap(-1, 3) is -1 + 3 = 2 and Wrap(3, 3) is 0. n must not be 0.
int Wrap(int c, int n) { return c - int(std::floor(double(c) / double(n))) * n; }

// Turns one stick axis into a step of -1, 0 or 1 with a dead zone of 0.35. A push longer than 0.5,
// which the caller demands, has an axis of at least 0.353, so it steps on one axis or more: (0.6,
// 0.2) moves the column only, (0.4, 0.4) moves both.
int StepOf(float v) {
    if (std::fabs(v) <= 0.35f) return 0;
    return v >= 0.0f ? 1 : -1;
}

StateRecordCrate* CrateState() {
    GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->GetStateOfType<StateRecordCrate>() : nullptr;
}
}  // namespace

void UIRecordCrateController::CollectLines() {
    if (_linesCollected) return;
    // Line order here fixes the column numbers and the pairing with suns, so the list is built
    // once and kept.
    _linesCollected = true;
    _recordRows.clear();
    for (JamModeRecordLine* line : GetComponentsInChildren<JamModeRecordLine>(true)) _recordRows.emplace_back(line);
}

void UIRecordCrateController::Init() {
    _canvas = GetComponentInParent<Engine::Canvas>(true);
    if (_isInit) return;
    _isInit = true;
    CollectLines();
    const GameHandler* root = GameHandler::UnsafeInstance();
    const GalaxyObject* galaxy = root ? root->CurrentGalaxy() : nullptr;
    const GalaxyManager* galaxyManager = GalaxyManager::UnsafeInstance();
    const size_t systems = galaxy ? galaxy->sunSystems.size() : 0;
    if (_recordRows.size() < systems)
        Engine::Debug::LogWarning("record crate: " + std::to_string(_recordRows.size()) + " lines for " +
                                  std::to_string(systems) + " sun systems; the systems without a line have no records");
    for (size_t i = 0; i < systems && i < _recordRows.size(); ++i) {
        JamModeRecordLine* line = _recordRows[i].get();
        if (!line) continue;
        const SunObject* sun = galaxyManager && i < galaxyManager->suns.size() ? galaxyManager->suns[i].get() : nullptr;
        if (!sun) Engine::Debug::LogWarning("record crate: the galaxy has no sun " + std::to_string(i) + " for line " + line->name());
        line->Init(this, sun ? sun->sunSystemData.get() : nullptr);
    }
}

void UIRecordCrateController::Show() {
    IsFullyOpen = false;
    if (AudioSystem::AudioEventTrigger* sound = audioOpen.get()) sound->OnPlay(gameObject());
    // Clears the mark left by a load that went through, which would otherwise keep the reopened
    // crate blocked.
    _loadingRecord = false;
    gameObject()->SetActive(true);
    Init();
    Engine::Canvas* canvas = _canvas.get();
    // Converts pixels to canvas units: 1080 pixels at a scale factor of 2 give 540. The lower
    // bound avoids a division by zero, and without a canvas the background stays at height 0.
    const float height = canvas ? canvas->pixelRect().height / std::max(1e-6f, canvas->scaleFactor()) : 0.0f;
    Engine::Ref<Engine::RectTransform> background(backgroundTransform.get());
    Engine::Ref<UIRecordCrateController> self(this);
    Ticker::Tween(
        0.5f, &Heddlow::Utilities::Easing::SineEaseOut,
        [background, height](float t) { Resize(background, {0.0f, 0.0f}, {0.0f, height}, t); },
        [self] {
            if (UIRecordCrateController* crate = self.get()) crate->IsFullyOpen = true;
        });
    if (Engine::RectTransform* records = recordsPanel.get()) records->gameObject()->SetActive(true);
    _isOpen = true;
    for (size_t i = 0; i < _recordRows.size(); ++i) {
        JamModeRecordLine* line = _recordRows[i].get();
        if (!line) continue;
        line->UpdateIsUnlocked();
        line->AnimateIn(0.125f * float(i));
        for (const auto& ref : line->jamModeRecordButtons)
            if (UIJamModeRecordButton* record = ref.get()) {
                record->UpdateIsUnlocked();
                record->SetIsFocussed(false);
            }
    }
    Heddlow::InputHandler::AttachControllerReceiver(this, 0);
    const XPlatInputManager* input = XPlatInputManager::UnsafeInstance();
    if (input && input->IsInControllerMode()) {
        if (!_selectedRecord) {
            _selectedRecord = RecordAt(0, 0);
            _columnIndex = 0;
            _rowIndex = 0;
        }
        // Waits until the 0.5 s opening is over before asking for focus; the selection is read
        // when the delay ends, so a cursor move made meanwhile counts.
        Ticker::DelayedAction(1.0f, [self] {
            UIRecordCrateController* crate = self.get();
            if (!crate) return;
            crate->IsFullyOpen = true;
            crate->FocusOnRecord(crate->_selectedRecord.get());
        });
    }
}

void UIRecordCrateController::Hide(bool instant) {
    IsFullyOpen = false;
    // Hide can come before the first Show, when no lines have been collected yet.
    CollectLines();
    // Unfocuses the records directly, because FocusOnRecord would wait for later frames and is
    // ignored during a load.
    for (const auto& line : _recordRows)
        if (line)
            for (const auto& ref : line->jamModeRecordButtons)
                if (UIJamModeRecordButton* record = ref.get()) record->SetIsFocussed(false);
    if (instant) {
        if (Engine::RectTransform* background = backgroundTransform.get()) background->SetSizeDelta({0.0f, 0.0f});
        if (Engine::RectTransform* records = recordsPanel.get()) records->gameObject()->SetActive(false);
        return;
    }
    if (AudioSystem::AudioEventTrigger* sound = audioClose.get()) sound->OnPlay(gameObject());
    Heddlow::InputHandler::RemoveControllerReceiver(this);
    _isOpen = false;
    for (size_t j = 0; j < _recordRows.size(); ++j) {
        const size_t i = _recordRows.size() - 1 - j;
        if (JamModeRecordLine* line = _recordRows[i].get()) line->AnimateOut(0.05f * float(j));
    }
    Engine::Debug::Log("close record crate");
    Engine::Ref<Engine::RectTransform> background(backgroundTransform.get());
    Engine::Ref<Engine::RectTransform> records(recordsPanel.get());
    Ticker::DelayedAction(0.25f, [background, records] {
        const Engine::Vector2 from = background.get() ? background->sizeDelta() : Engine::Vector2();
        // The records panel is switched off only after the shrink, 0.9 s after the call, which
        // leaves the lines time to fly out.
        Ticker::Tween(
            0.65f, &Heddlow::Utilities::Easing::SineEaseIn,
            [background, from](float t) { Resize(background, from, {0.0f, 0.0f}, t); },
            [records] {
                if (Engine::RectTransform* r = records.get()) r->gameObject()->SetActive(false);
            });
    });
}

void UIRecordCrateController::FocusOnRecord(UIJamModeRecordButton* record) {
    if (_loadingRecord) return;
    _focusJamModeRecordButton = record;
    _focusPending = true;
    _focusFrame = Engine::Time::frameCount();
}

void UIRecordCrateController::Update() {
    // A request made in frame 100 is applied in frame 106 at the earliest.
    if (!_focusPending || _loadingRecord || Engine::Time::frameCount() - _focusFrame <= 5) return;
    UIJamModeRecordButton* focus = _focusJamModeRecordButton.get();
    for (const auto& line : _recordRows)
        if (line)
            for (const auto& ref : line->jamModeRecordButtons)
                if (UIJamModeRecordButton* record = ref.get()) record->SetIsFocussed(record == focus);
    _focusPending = false;
    _focusJamModeRecordButton = nullptr;
}

void UIRecordCrateController::LoadRecord(PlanetDataObject* planet, SunSystemDataObject* sunSystemData,
                                         UIJamModeRecordButton* loadButton) {
    StateRecordCrate* state = CrateState();
    if (!state || state->IsClosing() || _loadingRecord) return;
    // The system is looked up first: a record of a system the galaxy does not show would start
    // jam mode with no planet and the clock stopped.
    SunSystem* sunSystem = nullptr;
    // Suns are matched by the identity of their system data; the null test on sunSystemData keeps
    // a sun without data from matching a missing system. With several matches the last one wins.
    if (const GalaxyManager* galaxyManager = GalaxyManager::UnsafeInstance())
        for (const auto& sun : galaxyManager->suns)
            if (sun && sun->sunSystemData.get() == sunSystemData && sunSystemData) sunSystem = sun->sunSystem.get();
    if (!sunSystem || !planet) {
        Engine::Debug::LogWarning(std::string("record crate: no sun of the galaxy carries the system of the record of ") +
                                  (planet ? planet->displayName : "(no planet)") + "; it is not loaded");
        return;
    }
    _loadingRecord = true;
    Engine::Debug::Log("load record " + planet->displayName);
    if (AudioSystem::Metronome* clock = AudioSystem::Metronome::Instance()) clock->Stop();
    if (AudioSystem::AudioEventTrigger* sound = audioOnLoad.get()) sound->OnPlay(gameObject());
    state->SetIsOpeningRecord();
    Engine::Ref<UIJamModeRecordButton> record(loadButton);
    Engine::Ref<PlanetDataObject> planetRef(planet);
    Engine::Ref<SunSystem> systemRef(sunSystem);
    Ticker::Tween(0.25f, [record](float t) {
        if (UIJamModeRecordButton* r = record.get()) r->transform()->SetLocalScale(Engine::Vector3::one * Engine::Mathf::Lerp(0.75f, 1.0f, t));
    });
    // Waits the same 0.25 s as the scale tween above, so the state is asked to open the record
    // once the button is back at full size. The crate state is looked up again, since the pointer
    // from before the delay is not kept.
    Ticker::DelayedAction(0.25f, [record, planetRef, systemRef] {
        if (UIJamModeRecordButton* r = record.get())
            if (Engine::Animator* animator = r->loadingAnimator.get()) {
                animator->ResetTrigger(UIJamModeRecordButton::ShowTrigger);
                animator->ResetTrigger(UIJamModeRecordButton::HideTrigger);
                animator->SetTrigger(UIJamModeRecordButton::ShowTrigger);
            }
        if (StateRecordCrate* crate = CrateState()) crate->OpenRecord(systemRef.get(), planetRef.get());
    });
}

void UIRecordCrateController::OnRecordLoadFailed() { _loadingRecord = false; }

UIJamModeRecordButton* UIRecordCrateController::RecordAt(int column, int row) const {
    if (column < 0 || column >= int(_recordRows.size())) return nullptr;
    const JamModeRecordLine* line = _recordRows[size_t(column)].get();
    return line ? line->Record(row) : nullptr;
}

bool UIRecordCrateController::IsLocked(int column, int row) const {
    const UIJamModeRecordButton* record = RecordAt(column, row);
    // A missing record counts as locked, so the cursor steps over gaps.
    return !record || !record->IsUnlocked();
}

void UIRecordCrateController::OnControllerAnalog(XPlatButton, Engine::Vector2 direction, Engine::Vector2) {
    if (_loadingRecord) return;
    const float now = Engine::Time::time();
    // Allows one move per 0.25 s. _lastMove starts at -1000, so the first push passes, and it is
    // updated only by a successful move. Written as negated tests, the conditions also turn away
    // NaN input.
    if (!(now - _lastMove > 0.25f) || !(direction.magnitude() > 0.5f)) return;
    const int n = int(_recordRows.size());
    if (n == 0) {
        if (!_reportedNoLines) {
            _reportedNoLines = true;
            Engine::Debug::LogWarning("record crate: the panel has no lines; the cursor stays");
        }
        return;
    }
    const int a = StepOf(direction.x);
    const int e = StepOf(direction.y);
    // Tries the next column on the current row and goes on past locked records, at most once
    // around: with four lines, a push right from column 3 tries 0, 1, 2 and ends back on 3.
    // Without a horizontal step, the column stays.
    int column = Wrap(_columnIndex + a, n);
    for (int visited = 1; visited < n && IsLocked(column, _rowIndex); ++visited) column = Wrap(column + a, n);
    // Then does the same over three rows within the column just found. A positive y lowers the row
    // index, so from row 0 it wraps to 2.
    int row = Wrap(_rowIndex - e, 3);
    for (int visited = 1; visited < 3 && IsLocked(column, row); ++visited) row = Wrap(row - e, 3);
    // Every candidate locked: the cursor stays where it was, and nothing is felt.
    if (IsLocked(column, row)) return;
    Engine::Haptics::Selection();
    _columnIndex = column;
    _rowIndex = row;
    _selectedRecord = RecordAt(column, row);
    FocusOnRecord(_selectedRecord.get());
    _lastMove = now;
}

void UIRecordCrateController::OnControllerButton(XPlatButton button, bool state) {
    if (!_isOpen || _loadingRecord || !state || button != XPlatButton::Primary) return;
    Engine::Haptics::Success();
    // The load marks the crate as loading only when it starts: a record not yet focused must not
    // leave the crate deaf to input.
    if (UIJamModeRecordButton* record = _selectedRecord.get()) record->LoadRecord();
}

// Show handed the input handler this panel's raw pointer, so it is taken back before the panel is
// gone.
void UIRecordCrateController::OnDestroy() { Heddlow::InputHandler::RemoveControllerReceiver(this); }

}  // namespace Zephyn::UI
