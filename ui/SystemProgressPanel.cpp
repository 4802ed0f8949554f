/*
 * Fills a list of planet rows and slides it in and out. Both forms of Show first run the matching
 * Init, then activate the object, write the header, show the rows and start the slide, which ends
 * in the caller's callback. Hide moves the list back but leaves the object active, and _isShown
 * tells UpdatePosition which of the two came last. Later score changes find their rows by the
 * planet's display name, and their delayed callbacks hold references that are checked again when
 * they run.
 */
#include "ui/SystemProgressPanel.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextTyper.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleController.h"
#include "ui/SunDescriptionPanel.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "ui/UIText.h"
#include "world/GalaxyManager.h"
#include "world/Planet.h"
#include "world/PlanetDataObject.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::SystemProgressPanel)

using Heddlow::Utilities::Ticker;

namespace {
// The header types in when it has a typing component; otherwise the text is set at once.
void TypeIn(Engine::Text* header, const std::string& text) {
    if (auto* typer = header->GetComponent<Engine::TextTyper>())
        typer->ShowText(text);
    else
        header->SetText(text);
}

// Null when there is no galaxy, no current sun or no data on that sun; callers must cope with all
// three.
const SunSystemDataObject* CurrentSunData() {
    GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    SunObject* sun = galaxy ? galaxy->CurrentSun() : nullptr;
    return sun ? sun->sunSystemData.get() : nullptr;
}

std::string CurrentPuzzleId() {
    GameHandler* root = GameHandler::UnsafeInstance();
    PuzzleController* puzzle = root ? root->CurrentPuzzle() : nullptr;
    return puzzle ? puzzle->puzzleID : std::string();
}
}  // namespace

Engine::Vector2 SystemProgressPanel::HiddenPosition() const {
    return wideMenu ? Engine::Vector2(380.0f, 0.0f) : Engine::Vector2(0.0f, -200.0f);
}

// A wide list rests at its anchor. Otherwise the list sits 60 units above the description text: a
// text height of 120 gives y = 180. The start value of -1000 stands for no description, so a
// missing group, a missing panel or a height of 0 all end at y = 40.
Engine::Vector2 SystemProgressPanel::ShownPosition() const {
    if (wideMenu) return {0.0f, 0.0f};
    float h = -1000.0f;
    if (UIGroupBase* group = UIHandler::CurrentUI())
        if (SunDescriptionPanel* description = group->descriptionPanel.get()) h = description->TextFieldHeight();
    return h > 0.0f ? Engine::Vector2(0.0f, h + 60.0f) : Engine::Vector2(0.0f, 40.0f);
}

void SystemProgressPanel::Init() {
    _isInit = true;
    GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    // CurrentSunData reads the galaxy's current sun, so one has to be set before the call below;
    // without it the rows would be given no data.
    if (galaxy && !galaxy->CurrentSun())
        if (GameHandler* root = GameHandler::UnsafeInstance()) galaxy->SetCurrentSun(galaxy->GetSunObject(root->CurrentSunSystem()));
    const SunSystemDataObject* data = CurrentSunData();
    const std::string puzzleId = CurrentPuzzleId();
    for (size_t k = 0; k < planetCompletionPanels.size(); ++k) {
        PlanetCompletionPanel* row = planetCompletionPanels[k].get();
        if (!row) continue;
        // Row k takes planet k. Rows past the end of the data get a null planet: with four planets
        // and six rows, rows 4 and 5 are initialised with null.
        PlanetDataObject* planet = data && k < data->planetDataObjects.size() ? data->planetDataObjects[k].get() : nullptr;
        row->Init(data, planet, puzzleId, true);
    }
}

void SystemProgressPanel::Init(PlanetDataObject* planetData) {
    Engine::Debug::Log("this happened");
    _isInit = true;
    GalaxyManager* galaxy = GalaxyManager::UnsafeInstance();
    if (galaxy && !galaxy->CurrentSun())
        if (GameHandler* root = GameHandler::UnsafeInstance()) galaxy->SetCurrentSun(galaxy->GetSunObject(root->CurrentSunSystem()));
    const SunSystemDataObject* data = CurrentSunData();
    const std::string puzzleId = CurrentPuzzleId();
    // Unlike the sun list, there is no pairing by index: the same planet goes to each row, and
    // null entries are skipped.
    for (const auto& ref : planetCompletionPanels)
        if (PlanetCompletionPanel* row = ref.get()) row->Init(data, planetData, puzzleId, true);
}

// Starts from where the list stands now, so a slide begun halfway through another does not jump
// back first. Without a rectangle the tween still runs, so that onDone is still called at its end.
void SystemProgressPanel::SlideTo(Engine::Vector2 target, bool easeIn, std::function<void()> onDone) {
    Engine::RectTransform* rect = Rectangle();
    const Engine::Vector2 from = rect ? rect->anchoredPosition() : target;
    Engine::Ref<Engine::RectTransform> ref(rect);
    Ticker::Tween(
        0.35f, easeIn ? &Heddlow::Utilities::Easing::SineEaseIn : &Heddlow::Utilities::Easing::SineEaseOut,
        [ref, from, target](float t) {
            if (Engine::RectTransform* r = ref.get()) r->SetAnchoredPosition(Engine::Vector2::LerpUnclamped(from, target, t));
        },
        [onDone = std::move(onDone)] {
            if (onDone) onDone();
        });
}

void SystemProgressPanel::Show(std::function<void()> onDone) {
    _isShown = true;
    Engine::Debug::Log("#UI#show planet progress 2 ");
    Init();
    // Activation has to come before the check below, which still fails when a parent is inactive;
    // the header then keeps its old text.
    gameObject()->SetActive(true);
    if (gameObject()->activeInHierarchy())
        if (Engine::Text* header = headerTextPlayer.get()) {
            // The header reads as the localised word, a colon and the system's name in the sun's
            // default colour. Without data the name is empty and the colour is a
            // default-constructed one.
            const SunSystemDataObject* data = CurrentSunData();
            TypeIn(header, Localized(stringSystemLocalized, this) + ": <color=#" +
                               HexRGB(data ? data->defaultSunColor : Engine::Color()) + ">" +
                               (data ? data->systemName : std::string()));
        }
    for (size_t k = 0; k < planetCompletionPanels.size(); ++k)
        if (PlanetCompletionPanel* row = planetCompletionPanels[k].get()) {
            row->gameObject()->SetActive(true);
            // Show runs after the scores are read again, so the row comes up with current values.
            row->UpdateScore();
            row->Show(int(k));
        }
    SlideTo(ShownPosition(), false, std::move(onDone));
}

void SystemProgressPanel::Show(PlanetDataObject* planetData, std::function<void()> onDone) {
    _isShown = true;
    Engine::Debug::Log("#UI#show planet progress");
    Init(planetData);
    gameObject()->SetActive(true);
    if (Engine::Text* header = headerTextPlayer.get()) TypeIn(header, "");
    // The text colour comes from the planet's style, reached through the current sun system. If
    // any link of that chain is missing, the rows are told to use the text that is not dark.
    bool dark = false;
    if (GameHandler* root = GameHandler::UnsafeInstance())
        if (SunSystem* system = root->CurrentSunSystem())
            if (Planet* planet = system->GetPlanetFromPlanetData(planetData))
                if (const PlanetStyleObject* style = planet->PlanetStyleObject()) dark = style->darkTextInPuzzleSelect;
    for (size_t k = 0; k < planetCompletionPanels.size(); ++k)
        if (PlanetCompletionPanel* row = planetCompletionPanels[k].get()) {
            row->gameObject()->SetActive(true);
            row->SetDarkText(dark);
            row->Show(int(k));
        }
    SlideTo(ShownPosition(), false, std::move(onDone));
    if (AudioSystem::AudioEventTrigger* sound = audioSlideIn.get()) sound->OnPlay(gameObject());
}

void SystemProgressPanel::Hide(std::function<void()> onDone, bool instant) {
    // Cleared before the slide starts, so an UpdatePosition call during the slide does not send
    // the list back to its shown place.
    _isShown = false;
    if (instant) {
        if (Engine::RectTransform* rect = Rectangle()) rect->SetAnchoredPosition(HiddenPosition());
        return;
    }
    SlideTo(HiddenPosition(), true, std::move(onDone));
}

void SystemProgressPanel::UpdatePosition() {
    // The shown position depends on the height of the description text, so it is worked out anew
    // here. A hidden list must stay where it is.
    if (!_isShown) return;
    Engine::Debug::Log("update position");
    SlideTo(ShownPosition(), false, {});
}

void SystemProgressPanel::FlashAllPuzzleProgresses(PlanetDataObject* planetData, float delay) {
    if (!planetData) return;
    PlanetCompletionPanel* found = nullptr;
    for (const auto& ref : planetCompletionPanels) {
        PlanetCompletionPanel* row = ref.get();
        const PlanetDataObject* shown = row ? row->GetPlanetDataObject() : nullptr;
        // Planets are compared by display name and not by pointer, so two data objects with the
        // same name count as one planet. The search stops at the first match.
        if (shown && shown->displayName == planetData->displayName) {
            found = row;
            break;
        }
    }
    if (!found) return;
    // The row may be destroyed during the delay, so the callback holds a reference and not the
    // plain pointer.
    Engine::Ref<PlanetCompletionPanel> row(found);
    Ticker::DelayedAction(delay, [row] {
        PlanetCompletionPanel* r = row.get();
        if (!r) return;
        // As many icons as the row has; SetProgress skips those past the planet's puzzles.
        for (size_t i = 0; i < r->completionIcons.size(); ++i) r->SetProgress(int(i), 0.1f * float(i));
    });
}

void SystemProgressPanel::RefreshPlanetProgress(PlanetDataObject* planetData, int puzzleIndex, float delay) {
    Engine::Ref<SystemProgressPanel> self(this);
    Engine::Ref<PlanetDataObject> planet(planetData);
    // Rows are searched when the wait is over, not when the request is made, so a list that was
    // initialised again in between is matched by what it shows then. The delay argument does not
    // lengthen this wait; it is handed on to SetProgress.
    Ticker::DelayedAction(0.25f, [self, planet, puzzleIndex, delay] {
        SystemProgressPanel* list = self.get();
        const PlanetDataObject* wanted = planet.get();
        if (!list || !wanted) return;
        for (const auto& ref : list->planetCompletionPanels) {
            PlanetCompletionPanel* row = ref.get();
            const PlanetDataObject* shown = row ? row->GetPlanetDataObject() : nullptr;
            if (shown && shown->displayName == wanted->displayName) row->SetProgress(puzzleIndex, delay);
        }
    });
}

void SystemProgressPanel::UpdateScores() {
    for (const auto& ref : planetCompletionPanels)
        if (PlanetCompletionPanel* row = ref.get()) row->UpdateScore();
}

}  // namespace Zephyn::UI
