#pragma once
// The gamepad highlight of one puzzle: when the selection changes it flies along a bent curve to
// the selected object and frames it with four corner effects opening to the object's box size.
// Returning to the path closes the corners and hides the highlight once it has flown back.
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/VisualEffect.h"

namespace Zephyn {
class PuzzleController;
}

namespace Zephyn::PuzzleBlocks {

class IInteractivePuzzleObject;

class JoyPadSelectedObjectHilight : public Engine::Behaviour {
    ZE_OBJECT(JoyPadSelectedObjectHilight, "Zephyn.PuzzleBlocks.JoyPadSelectedObjectHilight", Engine::Behaviour)

public:
    // World units the flight's control point bends sideways.
    static constexpr float BendOffset = 4.0f;

    // The visible highlight, a child of the highlight's object.
    Engine::Ref<Engine::GameObject> gfxObject;
    // Easing of the flight over elapsed / duration.
    Engine::AnimationCurve selectMoveCurve;
    // The four corners, each with the float property "BoxOfset".
    std::vector<Engine::Ref<Engine::VisualEffect>> cornerRenderers;
    // Seconds of the flight.
    float gotoSelectionDuration = 0.25f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("gfxObject", gfxObject);
        v("selectMoveCurve", selectMoveCurve);
        v("cornerRenderers", cornerRenderers);
        v("gotoSelectionDuration", gotoSelectionDuration);
    }

    // Starts a flight to object (null stops following); isPath marks the path's entry.
    void SetSelectedObject(IInteractivePuzzleObject* object, bool isPath);
    // Every corner's "BoxOfset" = clamp(value, 0, 1) x the selected object's box size.
    void SetBoxScale(float value);

    IInteractivePuzzleObject* SelectedObject() const { return _selectedObject.get(); }
    bool SelectionIsPath() const { return _selectionIsPath; }
    bool DidSelect() const { return _didSelect; }
    const Engine::Vector3& BendPositionTarget() const { return _bendPositionTarget; }

    void Start() override;
    void Update() override;

private:
    bool Shown() const;

    Engine::Ref<IInteractivePuzzleObject> _selectedObject;
    float _selectTimer = 0.0f;
    Engine::Vector3 _initialPosition;
    bool _selectionIsPath = false;
    Engine::Ref<PuzzleController> _puzzleController;
    Engine::Vector3 _bendPositionStart;
    Engine::Vector3 _bendPositionTarget;
    Engine::Vector3 _currentBendPosition;
    bool _didSelect = false;
};

}  // namespace Zephyn::PuzzleBlocks
