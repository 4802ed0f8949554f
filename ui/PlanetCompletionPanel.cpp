/*
 * Shows how far a planet's puzzles are solved, one coloured icon per puzzle. Init ties the row to
 * its planet and records the resting positions of the row and its icons; Show later slides them
 * back to those positions. Scores are not stored here but read from the progress handler, so
 * UpdateScore and SetProgress pick up changes made since Init. Delayed work holds a Ref to its
 * target and does nothing once that is destroyed.
 */
#include "ui/PlanetCompletionPanel.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "flow/GameHandler.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::PlanetCompletionPanel)

using Heddlow::Utilities::Ticker;

namespace {
PuzzleCompletionStates ScoreOf(const std::string& puzzleId) {
    ProgressHandler* progress = ProgressHandler::Instance();
    return progress ? progress->GetPuzzleProgress(puzzleId) : PuzzleCompletionStates::None;
}

void Slide(Engine::RectTransform* rect, Engine::Vector2 from, Engine::Vector2 to, float duration) {
    Engine::Ref<Engine::RectTransform> ref(rect);
    Ticker::Tween(duration, &Heddlow::Utilities::Easing::SineEaseOut, [ref, from, to](float t) {
        if (Engine::RectTransform* r = ref.get()) r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(from, to, t));
    });
}
}  // namespace

const std::string* PlanetCompletionPanel::PuzzleId(int index) const {
    const PlanetDataObject* data = _thisPlanetData.get();
    // Null stands for no planet or an index outside the planet's puzzle list. The sign is tested
    // before the cast, since -1 as size_t would be a huge number.
    if (!data || index < 0 || size_t(index) >= data->planetPuzzles.size()) return nullptr;
    return &data->planetPuzzles[size_t(index)];
}

void PlanetCompletionPanel::Init(const SunSystemDataObject* sunData, PlanetDataObject* planetData,
                                 const std::string& currentPuzzleID, bool hideProgressForCurrentPuzzle) {
    _thisPlanetData = planetData;
    _isInit = true;
    // Without sun data the gold and silver colours stay as they were.
    if (sunData) {
        _goldColor = sunData->pointGoldColor;
        _silverColor = sunData->pointSilverColor;
    }
    if (Engine::RectTransform* rect = Rectangle()) {
        // The position at this moment becomes the resting one, so Init belongs before Show, which
        // moves the row. Landscape forces x to 0, which gives a hidden x of 360.
        _showPosition = rect->anchoredPosition();
        if (UIHandler::IsLandScape()) _showPosition.x = 0.0f;
    }
    _hiddenPosition = _showPosition + Engine::Vector2(360.0f, 0.0f);
    if (Engine::Text* name = planetName.get()) {
        name->SetText(planetData ? planetData->displayName : std::string("NO DATA"));
        if (GameHandler* root = GameHandler::UnsafeInstance())
            if (Planet* current = root->CurrentPlanet()) {
                // The colour follows the style of the current planet, not of the planet this row
                // names.
                const PlanetStyleObject* style = current->PlanetStyleObject();
                name->color = style && style->darkTextInPuzzleSelect ? Engine::Color(0, 0, 0, 1) : Engine::Color(1, 1, 1, 1);
            }
    }
    _initialCompletionIconPositions.assign(completionIcons.size(), Engine::Vector2());
    if (!planetData) return;
    // Stops at the shorter of the two lists: with seven puzzles and six icons, the seventh puzzle
    // is not shown.
    for (size_t j = 0; j < planetData->planetPuzzles.size() && j < completionIcons.size(); ++j) {
        UIProgressIcon* icon = completionIcons[j].get();
        if (!icon) continue;
        const std::string& id = planetData->planetPuzzles[j];
        icon->Init(id);
        if (Engine::RectTransform* rect = icon->Rectangle()) _initialCompletionIconPositions[j] = rect->anchoredPosition();
        // The icon whose id matches goes blank at alpha 0.1, fainter than the 0.2 of a puzzle
        // without a score. A later SetProgress or UpdateScore replaces that with the score's
        // colour.
        const bool blank = hideProgressForCurrentPuzzle && !currentPuzzleID.empty() && currentPuzzleID == id;
        if (Engine::Image* image = icon->image.get()) image->color = blank ? _clearColor : CompletionToColor(ScoreOf(id));
    }
}

Engine::Color PlanetCompletionPanel::CompletionToColor(PuzzleCompletionStates state) const {
    switch (state) {
        case PuzzleCompletionStates::Silver: return _silverColor;
        case PuzzleCompletionStates::Gold: return _goldColor;
        case PuzzleCompletionStates::Bronze: return Engine::Color(1, 1, 1, 1);
        case PuzzleCompletionStates::None:
        default: return Engine::Color(1, 1, 1, 0.2f);
    }
}

void PlanetCompletionPanel::SetDarkText(bool state) {
    if (Engine::Text* name = planetName.get()) name->color = state ? Engine::Color(0, 0, 0, 1) : Engine::Color(1, 1, 1, 1);
}

void PlanetCompletionPanel::SetProgress(int puzzleIndex, float delay) {
    const std::string* id = PuzzleId(puzzleIndex);
    if (!id || size_t(puzzleIndex) >= completionIcons.size()) return;
    const PuzzleCompletionStates score = ScoreOf(*id);
    if (UIProgressIcon* icon = completionIcons[size_t(puzzleIndex)].get())
        if (Engine::Image* image = icon->image.get()) image->color = CompletionToColor(score);
    // Gold has its own tick; every other score, None included, plays the bronze one. The choice is
    // made now, so a score that changes during the delay does not alter the sound.
    Engine::Ref<AudioSystem::AudioEventTrigger> tick = score == PuzzleCompletionStates::Gold ? audioTickGold : audioTickBronze;
    Engine::Ref<PlanetCompletionPanel> self(this);
    Ticker::DelayedAction(delay, [self, tick] {
        PlanetCompletionPanel* row = self.get();
        if (AudioSystem::AudioEventTrigger* sound = tick.get(); row && sound) sound->OnPlay(row->gameObject());
    });
}

void PlanetCompletionPanel::SetIconSelected(const std::string& puzzleId) {
    // An empty id leaves the present selection alone, whereas a non-empty id that matches no icon
    // deselects them all.
    if (puzzleId.empty()) {
        Engine::Debug::LogWarning("puzzle id is null, probably planets needs to be updated, probably");
        return;
    }
    for (const auto& ref : completionIcons)
        if (UIProgressIcon* icon = ref.get()) icon->SetSelected(icon->ThisId() == puzzleId);
}

void PlanetCompletionPanel::UpdateScore() {
    if (!_isInit) return;
    for (int i = 0; size_t(i) < completionIcons.size(); ++i) {
        const std::string* id = PuzzleId(i);
        UIProgressIcon* icon = completionIcons[size_t(i)].get();
        if (!id || !icon) continue;
        if (Engine::Image* image = icon->image.get()) image->color = CompletionToColor(ScoreOf(*id));
    }
}

void PlanetCompletionPanel::Show(int rowIndex) {
    Engine::RectTransform* rect = Rectangle();
    // Parked before the delay, so the row does not sit at rest while earlier rows slide in: row 3
    // waits 0.375 seconds.
    if (rect) rect->SetAnchoredPosition(_hiddenPosition);
    Engine::Ref<PlanetCompletionPanel> self(this);
    Ticker::DelayedAction(float(rowIndex) * 0.125f, [self] {
        PlanetCompletionPanel* row = self.get();
        if (!row) return;
        if (Engine::RectTransform* r = row->Rectangle()) Slide(r, r->anchoredPosition(), row->_showPosition, 0.5f);
        for (size_t k = 0; k < row->completionIcons.size() && k < row->_initialCompletionIconPositions.size(); ++k) {
            UIProgressIcon* icon = row->completionIcons[k].get();
            Engine::RectTransform* iconRect = icon ? icon->Rectangle() : nullptr;
            if (!iconRect) continue;
            const Engine::Vector2 rest = row->_initialCompletionIconPositions[k];
            // Later icons take longer, so they settle from first to last: icon 0 needs 0.25
            // seconds and icon 5 needs 1.25.
            Slide(iconRect, rest + Engine::Vector2(100.0f, 0.0f), rest, 0.25f + 0.2f * float(k));
        }
    });
}

}  // namespace Zephyn::UI
