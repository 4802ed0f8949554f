#pragma once
// The galaxy view: one sun per sun system of the current galaxy, circling the centre of the screen.
// The manager builds a galaxy's suns the first time that galaxy is entered and keeps them for the
// rest of the run (a second galaxy gets a record of its own), flies them in when the view is
// entered, presents which suns are shown unlocked and completed, focuses the sun the player picks,
// turns the whole galaxy by drag and draws the line from a locked planet's sun to the sun whose
// system unlocks it. The galaxy states drive it.
//
// It is placed in the game scene with its authored fields (the sun template and the line) and
// registers itself when created; one created on first use would have neither.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "foundation/managers/ManagerSingleton.h"
#include "world/GalaxyObject.h"
#include "world/SunObject.h"

namespace Zephyn {

class SunSystem;
class SunSystemDataObject;

class GalaxyManager : public ManagerSingleton<GalaxyManager> {
    ZE_OBJECT(GalaxyManager, "Zephyn.GalaxyManager", ManagerSingleton<GalaxyManager>)

public:
    // One galaxy built this run: its suns, one per entry of the galaxy's sunSystems, same order.
    struct GalaxyLoadStuff {
        Engine::Ref<GalaxyObject> galaxyObject;
        std::vector<Engine::Ref<SunObject>> sunObjects;
    };

    // Authored: the line between two suns, and the template of a sun.
    Engine::Ref<Engine::LineRenderer> lineRenderer;
    Engine::Ref<SunObject> sunObjectTemplate;

    // The suns of the galaxy in view (the current record's), index 0 the galaxy's first sun. Kept
    // in step with the current record; the progress store, the record crate, the planet states and
    // the progress panels read it.
    std::vector<Engine::Ref<SunObject>> suns;

    template <class V>
    void Reflect(V& v) {
        ManagerSingleton<GalaxyManager>::Reflect(v);
        v("lineRenderer", lineRenderer);
        v("sunObjectTemplate", sunObjectTemplate);
    }

    // The sun last focused or picked; can be null.
    SunObject* CurrentSun() const { return _currentSun.get(); }
    void SetCurrentSun(SunObject* sun) { _currentSun = sun; }

    // Makes the root's current galaxy the one in view, building its suns the first time.
    void Init();
    // Builds the suns of the root's current galaxy (called by Init).
    void CreateGalaxy();
    // Init, then every sun flies in to its place on its orbit over 1.15 s.
    void EnterGalaxy();
    // Every sun flies to its place over 1.5 s and then settles as on the first entry.
    void ExplodeGalaxy();
    // Switches every sun of the galaxy in view off.
    void UnloadGalaxy();
    void Show();
    void Hide();
    // Refreshes which suns show completed: all of them by their systems once the first system is
    // completed, else only the first, so that it shows large.
    void UpdateSunCompleted();
    // Schedules the suns' unlock presentation (never changes a sun already shown unlocked).
    void UpdateSunsUnlocked();
    // Null for a null system or a galaxy without suns; else the sun whose system has the same
    // SunSystemID, and the first sun when none has.
    SunObject* GetSunObject(const SunSystem* system) const;
    // Null for null data; else the sun whose data asset has the same systemID, or null.
    SunObject* GetSunObject(const SunSystemDataObject* data) const;
    // Focuses an unlocked sun and pushes the others away; callback (may be empty) runs when it has
    // arrived. A sun that is not unlocked changes nothing (it only hides a line ending at it).
    void FocusOnSun(SunObject* sun, std::function<void()> callback = {});
    // Shows or hides the line from the sun of the system holding a locked planet to the sun of the
    // system whose completion unlocks it (both looked up by systemID).
    void SetDidEncounterLockedPlanet(bool state, const SunSystemDataObject* lockedPlanetSunSystem,
                                     const SunSystemDataObject* targetSunSystem);
    // True when no sun does its victory lap or flies in; GetIsAnimating is the opposite.
    bool AllSunsStarted() const;
    bool GetIsAnimating() const;
    // Every sun's orbit ring turns by the drag amount, eases back, or stops turning.
    void RotateGalaxy(const Engine::Vector2& rotation);
    void ResetRotation();
    void SetRotationPaused(bool state);

    bool IsActive() const { return _isActive; }
    bool IsInit() const { return _isInit; }
    bool DidExplode() const { return _didExplode; }
    bool DrawsSunConnection() const { return _drawSunConnection; }
    GalaxyObject* LoadedGalaxy() const { return _loadedGalaxy.get(); }
    // Every galaxy built this run, in build order; records are never removed.
    const std::vector<GalaxyLoadStuff>& LoadedGalaxies() const { return _loadedGalaxies; }

    void Update() override;

private:
    void MakeCurrent(size_t record);
    // Logs content that the unlock rule and the lookups will pass over.
    void ReportMissingAssets(const GalaxyObject& galaxy) const;
    void FlyIn(float duration, bool settleAsFirstEntry);

    bool _isActive = false;
    Engine::Ref<SunObject> _currentSun;
    bool _isInit = false;
    bool _drawSunConnection = false;
    std::array<Engine::Vector3, 2> _linePositions{};
    Engine::Ref<SunObject> _lockedPlanetOriginSunSystem;
    Engine::Ref<SunObject> _lockedPlanetTargetSunSystem;
    Engine::Ref<GalaxyObject> _loadedGalaxy;
    std::vector<GalaxyLoadStuff> _loadedGalaxies;
    // Index into _loadedGalaxies of the record in view; -1 before the first Init.
    int _currentLoadGalaxy = -1;
    bool _didExplode = false;
};

}  // namespace Zephyn
