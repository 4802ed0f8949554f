#pragma once
// The switch of a set of toggle blocks: a tap on it, or selecting it with the gamepad, flips every
// toggle block beneath the switch's parent object. While its puzzle is being played it shows
// itself, joins the puzzle's gamepad selection and adds its line to the controller legend.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/render/VisualEffect.h"
#include "foundation/input/RemoteReceivers.h"
#include "puzzle/IPuzzleBlockFeature.h"
#include "puzzle/blocks/IInteractivePuzzleObject.h"
#include "ui/LegendData.h"

namespace Zephyn::AudioSystem {
class AudioEventTrigger;
}

namespace Zephyn::PuzzleBlocks {

class ToggleBlock;

class ToggleBlockToggler : public Engine::Behaviour,
                           public Heddlow::IRemoteTapReceiver,
                           public IPuzzleBlockFeature,
                           public IInteractivePuzzleObject {
    ZE_OBJECT(ToggleBlockToggler, "Zephyn.PuzzleBlocks.ToggleBlockToggler", Engine::Behaviour)

public:
    // Screen pixels: a tap must begin this close to the switch's projected position...
    static constexpr float TapReach = 200.0f;
    // ...and end less than this far from where it began.
    static constexpr float TapSlop = 10.0f;

    UI::Switch::LegendData legendData;
    // States "Show", "Hide", "Armature|SwitchFLip"; can be null.
    Engine::Ref<Engine::Animator> animator;
    // Sparkles inviting the first interaction; can be null.
    Engine::Ref<Engine::VisualEffect> interactStars;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioToggle;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("legendData", legendData);
        v("animator", animator);
        v("interactStars", interactStars);
        v("audioToggle", audioToggle);
    }

    // Only a change of state acts: show, gamepad selection, legend line and tap input follow it.
    void SetIsPuzzleActive(bool state) override;
    // Fires the switch: every toggle block flips in list order.
    void Toggle();
    void Interact() { Toggle(); }

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2) override {}

    float GetSelectionBoxSize() override { return 0.0f; }
    Engine::Transform* ThisTransform() override { return transform(); }
    void LeftStick(Engine::Vector2) override {}
    // Being selected fires the switch; losing the selection does nothing.
    void SetSelected(bool state) override;

    bool IsActive() const { return _isActive; }
    bool Toggled() const { return _toggled; }
    const std::vector<Engine::Ref<ToggleBlock>>& ToggleBlocks() const { return _toggleBlocks; }

    void Start() override;
    void OnDestroy() override;

private:
    // The camera, the blocks and the puzzle, found once; the puzzle may be played before Start.
    void SetUp();
    PuzzleController* Puzzle();

    Engine::Vector2 _tapStartPosition;
    bool _tapAccepted = false;
    std::vector<Engine::Ref<ToggleBlock>> _toggleBlocks;
    Engine::Ref<Engine::Camera> _camera;
    bool _toggled = false;
    bool _isActive = false;
    bool _didSetUp = false;
    Engine::Ref<PuzzleController> _puzzleController;
};

}  // namespace Zephyn::PuzzleBlocks
