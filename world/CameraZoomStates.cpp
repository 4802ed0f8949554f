/*
 * Builds lerpers on entry from the root's current planet and sun and the authored compositions,
 * then feeds them an eased fraction of the state's time late in the frame. An empty lerper stands
 * for an object that was missing on entry and is skipped from then on. Entries clear the old
 * lerpers before any early return, so nothing from a previous visit is moved. Orbit, puzzle,
 * select and preview stop writing when their ease is over, the intro writes its pose once on
 * entry, and jam mode goes on writing the final pose.
 */
#include "world/CameraZoomStates.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/platform/Screen.h"
#include "flow/GameHandler.h"
#include "flow/states/StatePlanetInfo.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/Planet.h"
#include "world/PlanetCore.h"
#include "world/PlanetStyleObject.h"
#include "world/SunSystem.h"

namespace Zephyn {

namespace {

GameHandler* Root() { return GameHandler::UnsafeInstance(); }

Planet* CurrentPlanet() {
    GameHandler* root = Root();
    return root ? root->CurrentPlanet() : nullptr;
}

SunSystem* CurrentSunSystem() {
    GameHandler* root = Root();
    return root ? root->CurrentSunSystem() : nullptr;
}

// The current sun system's sun object; null without one.
Engine::GameObject* CurrentSun() {
    SunSystem* system = CurrentSunSystem();
    return system ? system->sunObject.get() : nullptr;
}

// OrbitGroup and PuzzleGroup have the signature Capture expects, so a view chooses its
// compositions by passing one of them. They return references into the style, not copies.
CompositionSettingsGroup& OrbitGroup(PlanetStyleObject& style) {
    return style.GetCompositionOrbitAspectGroup().compositionGroupOrbit;
}
CompositionSettingsGroup& PuzzleGroup(PlanetStyleObject& style) {
    return style.GetCompositionOrbitAspectGroup().compositionGroupPuzzle;
}

// Lets callers pass a lerper that was never filled; nothing happens then.
void Lerp(std::optional<CameraBaseZoom::ObjectLerper>& lerper, float t) {
    if (lerper) lerper->LerpScaleAndPosition(t);
}

}  // namespace

// All references and lerpers are cleared first, so the return for a missing planet or style leaves
// the view empty instead of holding the last planet.
void CameraZoomPlanetFraming::Capture(CompositionSettingsGroup& (*groupOf)(PlanetStyleObject& style)) {
    _targetPlanet.Reset();
    _sun.Reset();
    _header.Reset();
    _sunLerp.reset();
    _planetLerp.reset();
    _headerLerp.reset();
    Planet* planet = CurrentPlanet();
    PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr;
    if (!style) return;
    CompositionSettingsGroup& group = groupOf(*style);
    _targetPlanet = planet;
    _sun = CurrentSun();
    _header = planet->Header;
    // The three lerpers are independent: a planet without a header still gets its sun and holder
    // framed.
    if (Engine::GameObject* sun = _sun.get()) _sunLerp.emplace(sun->transform(), group.compositionSettingsSun);
    if (Engine::Transform* holder = planet->GetPlanetHolderTransform())
        _planetLerp.emplace(holder, group.compositionSettingsPlanet);
    if (Engine::GameObject* header = _header.get())
        _headerLerp.emplace(header->transform(), group.compositionSettingsHeader);
}

// Takes an already eased fraction, where 1 stands for the full composition.
void CameraZoomPlanetFraming::LerpAll(float t) {
    Lerp(_sunLerp, t);
    Lerp(_planetLerp, t);
    Lerp(_headerLerp, t);
}

void CameraZoomOrbit::OnEnterState() {
    CameraBaseZoom::OnEnterState();
    Capture(&OrbitGroup);
}

void CameraZoomOrbit::OnStateLateUpdate(float stateTime) {
    // Once the ease is over the objects are left alone, so whatever moves them later is not
    // overwritten.
    if (StillEasing(stateTime)) LerpAll(Ease(stateTime));
}

void CameraZoomPuzzleSolving::OnEnterState() {
    CameraBaseZoom::OnEnterState();
    _fastComplete = false;
    Capture(&PuzzleGroup);
}

void CameraZoomPuzzleSolving::OnStateLateUpdate(float stateTime) {
    // The end is included: with a duration of 1.0, a late time of 1.0 still writes and 1.1 does
    // not.
    if (stateTime <= _currentLerpDuration) LerpAll(Ease(stateTime));
}

void CameraZoomPlanetIntro::OnEnterState() {
    CameraBaseZoom::OnEnterState();
    Capture(&PuzzleGroup);
    if (_planetLerp) {
        // The intro lands on a planet a little smaller than the puzzle view shows it.
        CompositionSettings smaller = _planetLerp->compositionSettings();
        smaller.size -= 0.5f;
        _planetLerp.emplace(_planetLerp->transform(), smaller);
    }
    // Fraction 1 puts everything in its final place during the entry itself, with no ease. It has
    // to follow the rebuilt planet lerper, or the planet would take the larger size.
    LerpAll(1.0f);
}

void CameraZoomPlanetSelect::OnEnterState() {
    CameraBaseZoom::OnEnterState();
    _sun = CurrentSun();
    _sunLerp.reset();
    // A system with fewer planets fills fewer slots, so the rest must be emptied or they would go
    // on scaling planets captured earlier.
    for (auto& lerper : _planetsLerp) lerper.reset();
    if (Engine::GameObject* sun = _sun.get()) _sunLerp.emplace(sun->transform(), compositionSettingsSun);
    SunSystem* system = CurrentSunSystem();
    if (!system) return;
    size_t slot = 0;
    for (const auto& ref : system->LoadedPlanets()) {
        // There are three slots; planets beyond the third are left as they are.
        if (slot >= _planetsLerp.size()) break;
        Planet* planet = ref.get();
        Engine::Transform* holder = planet ? planet->GetPlanetHolderTransform() : nullptr;
        if (holder) _planetsLerp[slot].emplace(holder, compositionSettingsPlanets);
        // The slot advances even when a planet or its holder is missing, so slots match positions
        // in the list: planet, null, planet fills slots 0 and 2.
        ++slot;
    }
}

void CameraZoomPlanetSelect::OnStateLateUpdate(float stateTime) {
    if (!StillEasing(stateTime)) return;
    const float e = Ease(stateTime);
    Lerp(_sunLerp, e);
    for (auto& lerper : _planetsLerp)
        if (lerper) lerper->LerpScale(e);
}

void CameraZoomPlanetPreview::OnEnterState() {
    CameraBaseZoom::OnEnterState();
    _planetZoomSettings.reset();
    _sunZoomSettings.reset();
    GameHandler* root = Root();
    // The cast gives null when the root is in another state. Nothing is captured then, not even
    // the sun.
    auto* info = root ? dynamic_cast<GameStates::StatePlanetInfo*>(root->GetCurrentState()) : nullptr;
    Planet* focused = info ? info->GetFocusedPlanet() : nullptr;
    if (!focused) return;
    if (Engine::Transform* holder = focused->GetPlanetHolderTransform())
        _planetZoomSettings.emplace(holder, compositionSettingsPlanet);
    if (Engine::GameObject* sun = CurrentSun()) _sunZoomSettings.emplace(sun->transform(), compositionSettingsSun);
}

void CameraZoomPlanetPreview::OnStateLateUpdate(float stateTime) {
    if (stateTime > _currentLerpDuration) return;
    const float e = Ease(stateTime);
    Lerp(_sunZoomSettings, e);
    Lerp(_planetZoomSettings, e);
}

CameraZoomJamMode::JamCompositionGroup& CameraZoomJamMode::CurrentGroup() {
    return UI::UIHandler::IsLandScape() ? jamCompositionGroupWide : jamCompositionGroupTall;
}

void CameraZoomJamMode::OnEnterState() {
    CameraBaseZoom::OnEnterState();
    _planetZoomSettings.reset();
    _sunZoomSettings.reset();
    _coreZoomSettings.reset();
    const bool landscape = UI::UIHandler::IsLandScape();
    // A reference, so the core size written below reaches the lerper built from this group at the
    // end of the entry.
    JamCompositionGroup& group = landscape ? jamCompositionGroupWide : jamCompositionGroupTall;

    const int w = Engine::Screen::width();
    const int h = Engine::Screen::height();
    // Keeps a zero height or width out of the divisions; the core then keeps the size already in
    // its record.
    if (w > 0 && h > 0) {
        const float aspect = static_cast<float>(w) / static_cast<float>(h);
        // The frame is 10 units high and as wide as the aspect makes it: 1920 x 1080 gives about
        // 17.78 x 10.
        const float frameWidth = aspect * 10.0f;
        const float frameHeight = frameWidth / aspect;
        Engine::Debug::Log(Engine::Format("{0} x {1}", frameWidth, frameHeight));
        std::optional<float> coreSize;
        if (landscape) {
            // The tolerance takes in aspects between about 1.23 and 1.43. A 1024 x 768 screen gets
            // 2.5, while 1920 x 1080, at 1.78, gets 2.3.
            if (std::fabs(aspect - 1.3333334f) < 0.1f) {
                Engine::Debug::Log("4:3 aspect");
                coreSize = 2.5f;
            } else {
                coreSize = 2.3f;
            }
        } else if (const UI::UIGroupBase* ui = UI::UIHandler::CurrentUI()) {
            const float canvasScale = ui->CanvasScale();
            if (canvasScale > 0.0f) {
                // The canvas factor blends between frame width at 0 and frame height at 1. On 1080
                // x 1920 the frame is 5.625 x 10; with a canvas scale of 1200 and factor 0, scale
                // is 0.5 * 5.625 = 2.8125 and the core size about 1.41.
                const float scale = 600.0f / canvasScale *
                                    Engine::Mathf::Lerp(frameWidth, frameHeight,
                                                        Engine::Mathf::Clamp01(ui->CanvasHeightWidthFactor()));
                Engine::Debug::Log("scale " + Engine::ToString(scale));
                coreSize = scale * 0.5f;
            }
        }
        // Must come before the core lerper is built below, which takes its composition from this
        // record. With no size worked out, the stored one stands.
        if (coreSize) group.compositionSettingsCore.size = *coreSize;
    }

    Planet* planet = CurrentPlanet();
    if (planet)
        if (Engine::Transform* holder = planet->GetPlanetHolderTransform())
            _planetZoomSettings.emplace(holder, group.compositionSettingsPlanet);
    if (Engine::GameObject* sun = CurrentSun()) _sunZoomSettings.emplace(sun->transform(), group.compositionSettingsSun);
    if (planet)
        if (PlanetCore* core = planet->planetCore.get())
            _coreZoomSettings.emplace(core->transform(), group.compositionSettingsCore);
}

void CameraZoomJamMode::OnStateLateUpdate(float stateTime) {
    // Past the duration the fraction stays at 1 and the writes go on, so anything that moves these
    // objects in between is overruled late in the same frame.
    const float t = stateTime > _currentLerpDuration ? 1.0f : Ease(stateTime);
    Lerp(_sunZoomSettings, t);
    Lerp(_planetZoomSettings, t);
    Lerp(_coreZoomSettings, t);
}

}  // namespace Zephyn
