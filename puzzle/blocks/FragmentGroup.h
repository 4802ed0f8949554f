#pragma once
// A fragment group of a broken puzzle: while the puzzle is broken it carries its cells away from
// the grid toward a placement chosen by the planet's broken state; when the puzzle assembles it
// flies back and hands the cells back to the grid in their exact places. While broken and at rest
// it spins slowly and floats toward its placement, starting each frame from where it stood at the
// end of the last one, so that a moving planet does not drag it along at once.
#include <optional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/math/Vector3.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/PuzzleGrid.h"

namespace Zephyn {
class GridCube;
class Planet;
}  // namespace Zephyn

namespace Zephyn::PuzzleBlocks {

class FragmentGroup : public Engine::Behaviour {
    ZE_OBJECT(FragmentGroup, "Zephyn.PuzzleBlocks.FragmentGroup", Engine::Behaviour)

public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;
    using BrokenStates = PuzzleGrid::BrokenStates;

    // Authored cells of the group.
    std::vector<Engine::Ref<GridCube>> gridCubeList;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("gridCubeList", gridCubeList);
    }

    // Keeps only the authored cells that share the group's parent object, warning about the rest.
    void RemoveGridCubesWithWrongParents();
    // Takes the cells, their centre and the group's rotation as the assembled pose, and marks the
    // cells of its own puzzle as held by a fragment group.
    void Init(Planet* planet, Engine::Transform* parent, const std::vector<Engine::Ref<GridCube>>& cells);
    // Chooses the broken placement; throws ArgumentOutOfRangeException ("newBrokenState") for a
    // value outside the four.
    void SetBrokenState(BrokenStates newBrokenState);
    // Breaks (true) or assembles, at once or animated over about a second. An instant change drops
    // a pending animated one.
    void SetIsBroken(bool state, bool instant);
    // Moves the group to a world position (the grid's re-centring).
    void SetPosition(const Engine::Vector3& position);
    // The mean of the cells' local positions; zero for no cells.
    static Engine::Vector3 GetCubesCenter(const std::vector<Engine::Ref<GridCube>>& cells);

    void Update() override;

    bool IsAnimating() const { return _isAnimating; }
    bool IsBroken() const { return _isBroken; }
    bool DidInit() const { return _didInit; }
    // A new group has none of the four placements, so that its first placement is always made.
    bool HasBrokenState() const { return _hasBrokenState; }
    // Meaningful once HasBrokenState.
    BrokenStates CurrentBrokenState() const { return _currentBrokenState; }
    const Engine::Vector3& BrokenScale() const { return _brokenScale; }
    const Engine::Quaternion& BrokenRotation() const { return _brokenRotation; }
    float SeekSpeed() const { return _seekSpeed; }
    float RotateSpeed() const { return _rotateSpeed; }
    const std::vector<Engine::Ref<GridCube>>& GridCubes() const { return _gridCubes; }
    const Engine::Vector3& BrokenPosition() const { return _brokenPosition; }
    const Engine::Vector3& AssembledPosition() const { return _assembledPosition; }

private:
    Tracker& FragmentTracker();
    Tracker& FragmentDelay();
    void TakeCells();
    void ReturnCells(bool snapToGrid);

    std::vector<Engine::Ref<GridCube>> _gridCubes;
    Engine::Vector3 _brokenPosition;
    Engine::Vector3 _assembledPosition;
    Engine::Quaternion _assembledRotation = Engine::Quaternion::identity;
    Engine::Quaternion _brokenRotation = Engine::Quaternion::identity;
    float _rotateSpeed = 0.0f;
    bool _isAnimating = false;
    Engine::Ref<Planet> _planet;
    bool _isBroken = false;
    Engine::Vector3 _brokenScale{1.0f, 1.0f, 1.0f};
    Engine::Ref<Engine::Transform> _parent;
    float _seekSpeed = 0.0f;
    bool _didInit = false;
    BrokenStates _currentBrokenState = BrokenStates::FullyBroken;
    bool _hasBrokenState = false;
    std::optional<Tracker> _fragmentTracker;
    Engine::Vector3 _oldParentPosition;
    std::optional<Tracker> _fragmentDelay;
    Engine::Vector3 _transformedPosition;
};

}  // namespace Zephyn::PuzzleBlocks
