#include "puzzle/blocks/PushBlock.h"

#include "audio/AudioEventTrigger.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PushGripBox.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "ui/UIGroupSwitch.h"
#include "ui/UIHandler.h"
#include "world/VisualsManager.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PushBlock)

using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {
PuzzleControllerInputHandler* Selection(const Zephyn::GridCube* cube) {
    PuzzleController* puzzle = cube ? cube->PuzzleController() : nullptr;
    return puzzle ? puzzle->PuzzleControllerInputHandler() : nullptr;
}

UI::UIGroupSwitch* ControllerLayout() { return dynamic_cast<UI::UIGroupSwitch*>(UI::UIHandler::CurrentUI()); }
}  // namespace

Zephyn::GridCube* PushBlock::GridCube() const {
    if (!_gridCube.get()) _gridCube = GetComponent<Zephyn::GridCube>();
    return _gridCube.get();
}

PushBlock::Tracker& PushBlock::AnimateInTick() {
    if (!_animateInTick) _animateInTick.emplace();
    return *_animateInTick;
}

Engine::Transform* PushBlock::ThisTransform() { return transform(); }

void PushBlock::Init(Zephyn::GridCube* gridCube, PuzzleGrid* puzzleGrid, int) {
    if (gridCube)
        if (PushGripBox* grip = gridCube->pushGripBox.get()) grip->Show();
    _gridCube = gridCube;
    _puzzleGrid = puzzleGrid;
    _timeOffset = float(Engine::Random::Range(0, 10));
    if (!gridCube || !puzzleGrid) return;
    // A later test overrides an earlier one, so a cube outside a corner takes the x rule.
    const Engine::Vector2Int p = gridCube->gridPosition;
    const Engine::Vector2Int lo = puzzleGrid->sizeMin();
    const Engine::Vector2Int hi = puzzleGrid->sizeMax();
    if (p.y < lo.y) _pushDirection = {0, 1}, _row = p.x;
    if (p.y > hi.y) _pushDirection = {0, -1}, _row = p.x;
    if (p.x < lo.x) _pushDirection = {1, 0}, _row = p.y;
    if (p.x > hi.x) _pushDirection = {-1, 0}, _row = p.y;
}

void PushBlock::Reverse(int thisRow, Engine::Vector2Int direction, PuzzleGrid* puzzleGrid) {
    _puzzleGrid = puzzleGrid;
    _row = thisRow;
    _pushDirection = direction;
}

void PushBlock::SetEnabled(bool state) {
    _isEnabled = state;
    if (!state) {
        Remove();
        return;
    }
    _pushing = false;
    Heddlow::InputHandler::AttachTapReceiver(this, 10);
    if (Engine::VisualEffect* source = VisualsManager::Instance()->interactionParticleTemplate.get()) {
        Engine::VisualEffect* stars = Engine::Instantiate(source, transform());
        stars->transform()->SetLocalPosition(Engine::Vector3());
        stars->transform()->SetLocalScale(Engine::Vector3(1.2f, 1.2f, 1.2f));
        _interactStars = stars;
    }
    SetNeedsAttention(!isSelected);
}

void PushBlock::SetNeedsAttention(bool state) {
    Engine::VisualEffect* stars = _interactStars.get();
    if (!stars) return;
    if (state && !_didTryToPush)
        stars->Play();
    else
        stars->Stop();
}

void PushBlock::AnimateIn() {
    _isAnimating = true;
    transform()->SetLocalScale(Engine::Vector3());
    AnimateInTick().Stop();
    Engine::Ref<PushBlock> self(this);
    AnimateInTick().DelayedAction(Engine::Random::Range(0.5f, 1.5f), [self] {
        PushBlock* block = self.get();
        if (!block) return;
        block->AnimateInTick().Tween(
            1.175f, Easing::ElasticEaseOut,
            [self](float t) {
                if (PushBlock* b = self.get()) b->transform()->SetLocalScale(Engine::Vector3(t, t, t));
            },
            [self] {
                PushBlock* b = self.get();
                if (!b) return;
                b->transform()->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
                b->_isAnimatedIn = true;
                b->_isAnimating = false;
            });
        Ticker::DelayedAction(0.25f, [self] {
            if (PushBlock* b = self.get())
                if (Zephyn::GridCube* cube = b->GridCube()) cube->SetLookAt(true);
        });
    });
}

void PushBlock::AnimateOut() {
    _isAnimating = true;
    AnimateInTick().Stop();
    Engine::Ref<PushBlock> self(this);
    AnimateInTick().Tween(
        0.75f, Easing::ExpoEaseInOut,
        [self](float t) {
            const float s = 1.0f - t;
            if (PushBlock* b = self.get()) b->transform()->SetLocalScale(Engine::Vector3(s, s, s));
        },
        [self] {
            PushBlock* b = self.get();
            if (!b) return;
            b->transform()->SetLocalScale(Engine::Vector3(1.0f, 1.0f, 1.0f));
            b->gameObject()->SetActive(false);
            b->_isAnimatedIn = false;
            b->_isAnimating = false;
        });
}

void PushBlock::Remove() {
    Heddlow::InputHandler::RemoveTapReceiver(this);
    for (Engine::VisualEffect* effect : gameObject()->GetComponentsInChildren<Engine::VisualEffect>(true))
        Destroy(effect->gameObject() == gameObject() ? static_cast<Engine::Object*>(effect) : effect->gameObject());
    _interactStars.Reset();
}

void PushBlock::RegisterInteractionIndex() {
    if (PuzzleControllerInputHandler* selection = Selection(GridCube()))
        _index = selection->RegisterInteractivePuzzleObject(this, -1);
    if (UI::UIGroupSwitch* layout = ControllerLayout()) layout->AddControllerPushLegendItem(_index);
}

void PushBlock::UnRegisterInteractionIndex() {
    if (PuzzleControllerInputHandler* selection = Selection(GridCube())) selection->RemoveInteractivePuzzleObject(this);
    if (UI::UIGroupSwitch* layout = ControllerLayout()) layout->RemoveControllerPushLegendItem(_index);
}

void PushBlock::UpdateInteractionIndex(int index) {
    if (PuzzleControllerInputHandler* selection = Selection(GridCube())) selection->UpdateInteractiveElement(this, index);
    _index = index;
}

void PushBlock::SetSelected(bool state) {
    if (state)
        if (Zephyn::GridCube* cube = GridCube())
            if (AudioSystem::AudioEventTrigger* sound = cube->audioSelectCube.get()) sound->OnPlay(gameObject());
    isSelected = state;
    SetNeedsAttention(!state);
}

void PushBlock::TapStart(Engine::Vector2) {}
void PushBlock::TapEnd(Engine::Vector2) {}
void PushBlock::TapUpdate(Engine::Vector2) {}

void PushBlock::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::PuzzleBlocks
