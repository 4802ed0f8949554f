#pragma once
// The nine camera zoom modes. Each is a plain object authored on the camera rig; on entry it
// captures the world objects its view frames (the sun, the current planet, its header, its core)
// and late in each frame eases them to their compositions. What each one frames:
//   Orbit, PuzzleSolving  the current planet's style compositions, eased once per entry
//   PlanetIntro           the puzzle compositions, the planet a little smaller, placed at once
//   PlanetSelect          the sun moves; the loaded planets only change size, keeping their orbits
//   PlanetPreview         the planet the information state focuses, with the sun
//   JamMode               sun, planet and core, pinned for as long as jam mode lasts
//   SunSystemSelect, Title  the size only; None leaves the size to the game states
// A view whose planet is missing (the root can have none) frames nothing of it.
#include <array>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "world/CameraBaseZoom.h"

namespace Zephyn {

class Planet;
class PlanetStyleObject;
struct CompositionSettingsGroup;

// The shared capture of the three views that frame the current planet from its style.
class CameraZoomPlanetFraming : public CameraBaseZoom {
protected:
    // Captures the current planet, the current system's sun and the planet's header, with the
    // lerpers to the group that groupOf picks from the planet's style. Without a planet or a style
    // nothing is captured.
    void Capture(CompositionSettingsGroup& (*groupOf)(PlanetStyleObject& style));
    void LerpAll(float t);

    Engine::Ref<Planet> _targetPlanet;
    Engine::Ref<Engine::GameObject> _sun;
    Engine::Ref<Engine::GameObject> _header;
    std::optional<ObjectLerper> _sunLerp;
    std::optional<ObjectLerper> _planetLerp;
    std::optional<ObjectLerper> _headerLerp;
};

class CameraZoomOrbit : public CameraZoomPlanetFraming {
public:
    void OnEnterState() override;
    void OnStateLateUpdate(float stateTime) override;
};

class CameraZoomPuzzleSolving : public CameraZoomPlanetFraming {
public:
    void OnEnterState() override;
    void OnStateLateUpdate(float stateTime) override;

private:
    bool _fastComplete = false;
};

class CameraZoomPlanetIntro : public CameraZoomPlanetFraming {
public:
    void OnEnterState() override;
};

class CameraZoomPlanetSelect : public CameraBaseZoom {
public:
    CompositionSettings compositionSettingsSun;
    CompositionSettings compositionSettingsPlanets;

    template <class V>
    void Reflect(V& v) {
        CameraBaseZoom::Reflect(v);
        v("compositionSettingsSun", compositionSettingsSun);
        v("compositionSettingsPlanets", compositionSettingsPlanets);
    }

    void OnEnterState() override;
    void OnStateLateUpdate(float stateTime) override;

private:
    Engine::Ref<Engine::GameObject> _sun;
    std::optional<ObjectLerper> _sunLerp;
    std::array<std::optional<ObjectLerper>, 3> _planetsLerp;
};

class CameraZoomPlanetPreview : public CameraBaseZoom {
public:
    CompositionSettings compositionSettingsSun;
    CompositionSettings compositionSettingsPlanet;

    template <class V>
    void Reflect(V& v) {
        CameraBaseZoom::Reflect(v);
        v("compositionSettingsSun", compositionSettingsSun);
        v("compositionSettingsPlanet", compositionSettingsPlanet);
    }

    void OnEnterState() override;
    void OnStateLateUpdate(float stateTime) override;

private:
    std::optional<ObjectLerper> _planetZoomSettings;
    std::optional<ObjectLerper> _sunZoomSettings;
};

class CameraZoomJamMode : public CameraBaseZoom {
public:
    struct JamCompositionGroup {
        CompositionSettings compositionSettingsSun;
        CompositionSettings compositionSettingsPlanet;
        CompositionSettings compositionSettingsCore;
        template <class V>
        void Reflect(V& v) {
            v("compositionSettingsSun", compositionSettingsSun);
            v("compositionSettingsPlanet", compositionSettingsPlanet);
            v("compositionSettingsCore", compositionSettingsCore);
        }
    };

    JamCompositionGroup jamCompositionGroupWide;
    JamCompositionGroup jamCompositionGroupTall;

    template <class V>
    void Reflect(V& v) {
        CameraBaseZoom::Reflect(v);
        v("jamCompositionGroupWide", jamCompositionGroupWide);
        v("jamCompositionGroupTall", jamCompositionGroupTall);
    }

    // The wide group when the UI counts as landscape (UIHandler::IsLandScape), else the tall one.
    JamCompositionGroup& CurrentGroup();

    // The entry writes the core's size for this screen into the chosen group's core record
    // itself, so the record keeps it for the rest of the run.
    void OnEnterState() override;
    void OnStateLateUpdate(float stateTime) override;

private:
    std::optional<ObjectLerper> _planetZoomSettings;
    std::optional<ObjectLerper> _sunZoomSettings;
    std::optional<ObjectLerper> _coreZoomSettings;
};

class CameraZoomSunSystemSelect : public CameraBaseZoom {};
class CameraZoomTitle : public CameraBaseZoom {};

class CameraZoomNone : public CameraBaseZoom {
public:
    void OnStateUpdate(float stateTime) override { (void)stateTime; }
};

}  // namespace Zephyn
