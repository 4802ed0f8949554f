/*
 * Init looks for a record of the root's current galaxy and either wakes its suns or has
 * CreateGalaxy append a new record. MakeCurrent then copies that record's suns into the list the
 * other methods walk, which is why entering a galaxy runs Init before FlyIn. Loops skip null refs,
 * so a sun that could not be created leaves a gap and does not shift the indices. Update does work
 * only while the connection line is switched on.
 */
#include "world/GalaxyManager.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "world/OrbitSun.h"
#include "world/SunSystem.h"
#include "world/SunSystemDataObject.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GalaxyManager)

using Engine::Vector3;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {

GalaxyObject* RootGalaxy() {
    GameHandler* root = GameHandler::UnsafeInstance();
    return root ? root->CurrentGalaxy() : nullptr;
}

bool SystemComplete(const SunObject* sun) {
    const SunSystem* system = sun ? sun->sunSystem.get() : nullptr;
    return system && system->IsComplete();
}

}  // namespace

// suns is a copy of the record's list, so a later change to one does not reach the other. record
// must be a valid index into _loadedGalaxies.
void GalaxyManager::MakeCurrent(size_t record) {
    _currentLoadGalaxy = int(record);
    suns = _loadedGalaxies[record].sunObjects;
}

void GalaxyManager::Init() {
    Engine::Debug::Log("init galaxy manager");
    GalaxyObject* galaxy = RootGalaxy();
    for (size_t i = 0; i < _loadedGalaxies.size(); ++i) {
        // The pointers must match and the ref must still resolve. The second test also keeps a
        // null root galaxy from matching a record, so that case falls through to the warning
        // below.
        if (_loadedGalaxies[i].galaxyObject.raw() != galaxy || !_loadedGalaxies[i].galaxyObject.get()) continue;
        // UnloadGalaxy may have switched these suns off. They were set up when the record was
        // built and do not go through SunObject::Init again.
        for (const auto& ref : _loadedGalaxies[i].sunObjects)
            if (SunObject* sun = ref.get()) sun->gameObject()->SetActive(true);
        MakeCurrent(i);
        return;
    }
    if (!galaxy) {
        Engine::Debug::LogWarning("#GalaxyManager# no current galaxy to build");
        return;
    }
    _loadedGalaxy = galaxy;
    // _isActive starts false, so unless Show came first the object is switched off before the suns
    // are created under it.
    if (!_isActive) Hide();
    CreateGalaxy();
    _isInit = true;
    // Has to follow CreateGalaxy, which fills suns through MakeCurrent. A null slot still uses up
    // its number.
    for (size_t i = 0; i < suns.size(); ++i)
        if (SunObject* sun = suns[i].get()) sun->Init(int(i));
}

void GalaxyManager::ReportMissingAssets(const GalaxyObject& galaxy) const {
    for (size_t i = 0; i < galaxy.sunSystems.size(); ++i) {
        const GalaxyObject::SunSystemData& entry = galaxy.sunSystems[i];
        const SunSystemDataObject* data = entry.sunSystemDataObject.get();
        if (!data) {
            Engine::Debug::LogWarning(Engine::Format(
                "#GalaxyManager# entry {0} of galaxy {1} has no sun-system data: its sun stays locked", i,
                galaxy.galaxyName));
            continue;
        }
        for (size_t r = 0; r < data->requiredToUnlock.size(); ++r)
            if (!data->requiredToUnlock[r].sunDataObject.get())
                Engine::Debug::LogWarning(Engine::Format(
                    "#GalaxyManager# requirement {0} of {1} names no sun system: it counts as met", r,
                    data->systemName));
    }
}

void GalaxyManager::CreateGalaxy() {
    GalaxyObject* galaxy = RootGalaxy();
    if (!galaxy) return;
    ReportMissingAssets(*galaxy);
    GalaxyLoadStuff record;
    record.galaxyObject = galaxy;
    // Sized up front so that sunObjects[i] belongs to sunSystems[i] even when a sun cannot be
    // created: with three entries and a failure at index 1 the list holds sun, null, sun.
    record.sunObjects.resize(galaxy->sunSystems.size());
    SunObject* prototype = sunObjectTemplate.get();
    if (!prototype && !galaxy->sunSystems.empty())
        Engine::Debug::LogError("#GalaxyManager# no sun template: the galaxy has no suns to show");
    // Without a template the loop does not run, yet the record is still stored with null slots, so
    // a later Init finds this galaxy as already built.
    for (size_t i = 0; i < galaxy->sunSystems.size() && prototype; ++i) {
        const GalaxyObject::SunSystemData& entry = galaxy->sunSystems[i];
        SunObject* sun = Engine::Instantiate(prototype, transform());
        if (!sun) continue;
        const SunSystemDataObject* data = entry.sunSystemDataObject.get();
        sun->gameObject()->SetName(data ? data->systemName : std::string());
        sun->sunSystem = entry.sunSystem;
        sun->sunSystemData = entry.sunSystemDataObject;
        sun->initialOrbitSpeed = float(Engine::Random::Range(5, 30));
        record.sunObjects[i] = sun;
    }
    _loadedGalaxies.push_back(std::move(record));
    MakeCurrent(_loadedGalaxies.size() - 1);
}

// Starts one tween per sun, from where its graphics holder is now to its idle place. With
// settleAsFirstEntry false the suns are marked exploding for the flight, which GetIsAnimating
// reports; with true that mark is left alone.
void GalaxyManager::FlyIn(float duration, bool settleAsFirstEntry) {
    Engine::Ref<GalaxyManager> self(this);
    for (const auto& ref : suns) {
        SunObject* sun = ref.get();
        if (!sun) continue;
        if (!settleAsFirstEntry) sun->SetIsExploding(true);
        sun->SetOrbitPaused(true);
        Engine::GameObject* holder = sun->sunGFXHolder.get();
        const Vector3 from = holder ? holder->transform()->localPosition() : Vector3();
        const Vector3 to = sun->GetLocalIdlePosition();
        // The callbacks run after this method has returned, so they hold refs and resolve them on
        // each call; a raw pointer could outlive the sun or the manager.
        Ticker::Tween(
            duration, Easing::SineEaseInOut,
            [ref, from, to](float t) {
                if (SunObject* s = ref.get()) s->SetPosition(Vector3::LerpUnclamped(from, to, t));
            },
            [self, ref, settleAsFirstEntry] {
                SunObject* s = ref.get();
                GalaxyManager* galaxy = self.get();
                if (!s || !galaxy) return;
                if (settleAsFirstEntry) {
                    s->ExplosionDone();
                    galaxy->_didExplode = true;
                    return;
                }
                s->SetIsExploding(false);
                // _didExplode is one flag for the whole manager: the first sun to land while it is
                // false takes the ExplosionDone path and sets it, and suns landing after that take
                // OnEnter.
                if (galaxy->_didExplode) {
                    s->OnEnter();
                } else {
                    s->ExplosionDone();
                    galaxy->_didExplode = true;
                }
            });
    }
}

void GalaxyManager::EnterGalaxy() {
    Init();
    FlyIn(1.15f, false);
}

void GalaxyManager::ExplodeGalaxy() { FlyIn(1.5f, true); }

// The suns are deactivated, not destroyed, and their record stays current, so the next Init for
// the same galaxy can switch them on again.
void GalaxyManager::UnloadGalaxy() {
    if (_currentLoadGalaxy < 0) return;
    for (const auto& ref : _loadedGalaxies[size_t(_currentLoadGalaxy)].sunObjects)
        if (SunObject* sun = ref.get()) sun->gameObject()->SetActive(false);
}

void GalaxyManager::Show() {
    _isActive = true;
    gameObject()->SetActive(true);
}

void GalaxyManager::Hide() {
    _isActive = false;
    gameObject()->SetActive(false);
}

void GalaxyManager::UpdateSunCompleted() {
    if (suns.empty()) return;
    SunObject* first = suns[0].get();
    if (SystemComplete(first)) {
        for (const auto& ref : suns)
            if (SunObject* sun = ref.get()) sun->SetIsCompleted(SystemComplete(sun));
    } else if (first) {
        // The first sun is marked completed although its system is not; the other suns keep the
        // state they had.
        first->SetIsCompleted(true);
    }
}

void GalaxyManager::UpdateSunsUnlocked() {
    const GalaxyObject* galaxy = RootGalaxy();
    if (suns.empty()) return;
    if (galaxy && galaxy->allUnlockedFromStart) {
        // The delay grows with the slot: index 0 gets 2.0 and index 3 gets 3.5, while a sun shown
        // completed gets 0.
        for (size_t i = 0; i < suns.size(); ++i)
            if (SunObject* sun = suns[i].get()) sun->SetUnlocked(sun->IsCompleted() ? 0.0f : 2.0f + 0.5f * float(i));
        return;
    }
    if (!SystemComplete(suns[0].get())) {
        if (SunObject* first = suns[0].get()) first->SetUnlocked(2.5f);
        return;
    }
    float delay = 5.0f;
    for (const auto& ref : suns) {
        if (SunObject* sun = ref.get()) sun->SetUnlocked(sun->IsCompleted() ? 0.0f : delay);
        // Advances for null and completed suns too, by 0.15 to 0.35 per slot, so the third sun's
        // delay lies between 5.3 and 5.7.
        delay += 0.25f + Engine::Random::Range(-0.1f, 0.1f);
    }
}

SunObject* GalaxyManager::GetSunObject(const SunSystem* system) const {
    if (!system || suns.empty()) return nullptr;
    const std::string id = system->SunSystemID();
    for (const auto& ref : suns) {
        const SunObject* sun = ref.get();
        const SunSystem* own = sun ? sun->sunSystem.get() : nullptr;
        // Ids are compared, not pointers, so two SunSystem objects with the same id match.
        if (own && own->SunSystemID() == id) return ref.get();
    }
    return suns.front().get();
}

SunObject* GalaxyManager::GetSunObject(const SunSystemDataObject* data) const {
    if (!data) return nullptr;
    for (const auto& ref : suns) {
        const SunObject* sun = ref.get();
        const SunSystemDataObject* own = sun ? sun->sunSystemData.get() : nullptr;
        if (own && own->systemID == data->systemID) return ref.get();
    }
    return nullptr;
}

void GalaxyManager::FocusOnSun(SunObject* sun, std::function<void()> callback) {
    if (!sun) return;
    // Comes before the unlock test, so picking the line's target while it is still locked also
    // removes the line.
    if (_drawSunConnection && _lockedPlanetTargetSunSystem.get() == sun) SetDidEncounterLockedPlanet(false, nullptr, nullptr);
    if (!sun->IsUnlocked()) return;
    _currentSun = sun;
    sun->SetFocus(true, std::move(callback));
    for (const auto& ref : suns)
        if (SunObject* other = ref.get(); other && other != sun) other->SetHidden(true);
}

void GalaxyManager::SetDidEncounterLockedPlanet(bool state, const SunSystemDataObject* lockedPlanetSunSystem,
                                                const SunSystemDataObject* targetSunSystem) {
    _drawSunConnection = state;
    // Switching off keeps the old ends, so null arguments are enough then; Update stops at the
    // flag before reading them.
    if (state) {
        _lockedPlanetOriginSunSystem = GetSunObject(lockedPlanetSunSystem);
        _lockedPlanetTargetSunSystem = GetSunObject(targetSunSystem);
    }
    if (Engine::LineRenderer* line = lineRenderer.get()) {
        if (line->positionCount() != 2) line->SetPositionCount(2);
        line->SetEnabled(state);
    }
}

bool GalaxyManager::AllSunsStarted() const { return !GetIsAnimating(); }

bool GalaxyManager::GetIsAnimating() const {
    for (const auto& ref : suns)
        if (const SunObject* sun = ref.get(); sun && (sun->IsExploding() || sun->DoingVictoryLap())) return true;
    return false;
}

void GalaxyManager::RotateGalaxy(const Engine::Vector2& rotation) {
    for (const auto& ref : suns)
        if (SunObject* sun = ref.get())
            if (OrbitSun* ring = sun->orbitSun.get()) ring->Rotate(rotation);
}

void GalaxyManager::ResetRotation() {
    for (const auto& ref : suns)
        if (SunObject* sun = ref.get())
            if (OrbitSun* ring = sun->orbitSun.get()) ring->ResetRotation();
}

void GalaxyManager::SetRotationPaused(bool state) {
    for (const auto& ref : suns)
        if (SunObject* sun = ref.get())
            if (OrbitSun* ring = sun->orbitSun.get()) ring->SetRotationPaused(state);
}

void GalaxyManager::Update() {
    if (!_drawSunConnection) return;
    const SunObject* origin = _lockedPlanetOriginSunSystem.get();
    const SunObject* target = _lockedPlanetTargetSunSystem.get();
    const Engine::GameObject* from = origin ? origin->sunGFXHolder.get() : nullptr;
    const Engine::GameObject* to = target ? target->sunGFXHolder.get() : nullptr;
    if (!from || !to) return;
    // Read in world space on every update, because the suns move and both ends have to follow. If
    // an end is missing, the line keeps its last points.
    _linePositions = {from->transform()->position(), to->transform()->position()};
    if (Engine::LineRenderer* line = lineRenderer.get()) {
        line->SetPosition(0, _linePositions[0]);
        line->SetPosition(1, _linePositions[1]);
    }
}

}  // namespace Zephyn
