/*
 * Flips a group of toggle blocks from a tap or a gamepad selection. SetUp gathers the camera,
 * blocks and puzzle once, on whichever of Start, activation or Toggle comes first, so blocks added
 * later are not included. Activation connects effects, selection, legend and tap input, and
 * deactivation disconnects them. A tap is tested at its start for nearness and at its end for
 * travel before it fires the switch.
 */
#include "puzzle/blocks/ToggleBlockToggler.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "foundation/input/InputHandler.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/blocks/ToggleBlock.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::ToggleBlockToggler)

namespace {
// Null when the current UI is of another type; the legend line is then skipped.
UI::UIGroupSwitch* ControllerLayout() { return dynamic_cast<UI::UIGroupSwitch*>(UI::UIHandler::CurrentUI()); }
}  // namespace

void ToggleBlockToggler::SetUp() {
    if (_didSetUp) return;
    _didSetUp = true;
    _camera = Engine::Camera::main();
    _toggleBlocks.clear();
    Engine::Transform* parent = transform()->parent();
    // Searching from the parent also reaches blocks beside the switch; without a parent only its
    // own object is searched.
    Engine::GameObject* root = parent ? parent->gameObject() : gameObject();
    for (ToggleBlock* block : root->GetComponentsInChildren<ToggleBlock>(true)) _toggleBlocks.emplace_back(block);
    _puzzleController = GetComponentInParent<PuzzleController>(true);
}

PuzzleController* ToggleBlockToggler::Puzzle() {
    SetUp();
    return _puzzleController.get();
}

void ToggleBlockToggler::Start() {
    SetUp();
    // An activation before the start has already set the sparkles going.
    if (!_isActive)
        if (Engine::VisualEffect* stars = interactStars.get()) stars->Stop();
}

void ToggleBlockToggler::SetIsPuzzleActive(bool state) {
    // Keeps each attach paired with one removal.
    if (state == _isActive) return;
    Engine::Debug::Log(std::string("set toggler active ") + (state ? "True" : "False"));
    _isActive = state;
    PuzzleController* puzzle = Puzzle();
    PuzzleControllerInputHandler* selection = puzzle ? puzzle->PuzzleControllerInputHandler() : nullptr;
    if (state) {
        if (Engine::VisualEffect* stars = interactStars.get()) stars->Play();
        if (Engine::Animator* a = animator.get()) a->Play("Show");
        if (selection) selection->RegisterInteractivePuzzleObject(this, -1);
        if (UI::UIGroupSwitch* layout = ControllerLayout()) layout->AddLegendItem(legendData);
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
    } else {
        if (Engine::VisualEffect* stars = interactStars.get()) stars->Stop();
        if (Engine::Animator* a = animator.get()) a->Play("Hide");
        if (selection) selection->RemoveInteractivePuzzleObject(this);
        if (UI::UIGroupSwitch* layout = ControllerLayout()) layout->RemoveLegendItem(legendData);
        Heddlow::InputHandler::RemoveTapReceiver(this);
    }
}

void ToggleBlockToggler::TapStart(Engine::Vector2 position) {
    // Cleared first, so a rejected start cannot inherit the acceptance of an earlier tap.
    _tapAccepted = false;
    const Engine::Camera* camera = _camera.get();
    if (!camera) return;
    const Engine::Vector3 onScreen = camera->WorldToScreenPoint(transform()->position());
    if (Engine::Vector2::Distance(Engine::Vector2(onScreen.x, onScreen.y), position) >= TapReach) return;
    _tapAccepted = true;
    _tapStartPosition = position;
}

void ToggleBlockToggler::TapEnd(Engine::Vector2 position) {
    // The acceptance is used up here, so one start fires at most once. A tap begun 150 pixels from
    // the switch is accepted, but ending it 12 pixels from its start does nothing.
    const bool accepted = _tapAccepted;
    _tapAccepted = false;
    if (accepted && Engine::Vector2::Distance(position, _tapStartPosition) < TapSlop) Toggle();
}

void ToggleBlockToggler::SetSelected(bool state) {
    if (state) Toggle();
}

void ToggleBlockToggler::Toggle() {
    SetUp();
    Engine::Debug::Log("toggle");
    Engine::Haptics::SoftImpact();
    if (AudioSystem::AudioEventTrigger* sound = audioToggle.get()) sound->OnPlay(gameObject());
    if (Engine::VisualEffect* stars = interactStars.get()) stars->Stop();
    // Each block may refuse its flip, yet _toggled changes regardless: it tracks firings of the
    // switch, not the state of the blocks.
    for (const auto& ref : _toggleBlocks)
        if (ToggleBlock* block = ref.get()) block->Toggle();
    _toggled = !_toggled;
    if (Engine::Animator* a = animator.get()) a->Play("Armature|SwitchFLip");
}

void ToggleBlockToggler::OnDestroy() {
    if (_isActive) Heddlow::InputHandler::RemoveTapReceiver(this);
}

}  // namespace Zephyn::PuzzleBlocks
