#include "puzzle/blocks/SoundEmitter.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleGrid.h"
#include "world/Planet.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::SoundEmitter)

namespace {
const Engine::Vector3 kSunk{0.0f, -1.1f, 0.0f};
const Engine::Vector3 kRisen{0.0f, 0.5f, 0.0f};
}  // namespace

void SoundEmitter::Init(PuzzleController* puzzleController) {
    _puzzleController = puzzleController;
    if (!emitterRenderer.get()) {
        Engine::Debug::LogError("emitter is null", this);
        return;
    }
    GridCube* cube = parentGridCube.get();
    if (!cube) {
        // The emitter sits two levels below its cell's object.
        const Engine::Transform* parent = transform()->parent();
        const Engine::Transform* grandparent = parent ? parent->parent() : nullptr;
        const Engine::Vector3 local = grandparent ? grandparent->localPosition() : Engine::Vector3();
        const Engine::Vector2Int position(int(local.x), int(local.z));
        PuzzleGrid* grid = puzzleController ? puzzleController->PuzzleGrid() : nullptr;
        cube = grid ? grid->GetGridBlock(position) : nullptr;
        if (!cube) Engine::Debug::LogWarning("sound emitter block is null at, " + position.ToString());
    }
    if (cube) cube->SetOccupiedBy(this);
    const Planet* planet = puzzleController ? puzzleController->Planet() : nullptr;
    if (const PlanetStyleObject* style = planet ? planet->PlanetStyleObject() : nullptr)
        emitterRenderer->SetSharedMaterial(style->pipeMaterial.get());
    transform()->SetLocalPosition(kSunk);
    SetInputActive(false);
}

void SoundEmitter::SetInputActive(bool state) {
    if (state == _inputActive) return;
    _inputActive = state;
    if (state)
        Heddlow::InputHandler::AttachTapReceiver(this, 0);
    else
        Heddlow::InputHandler::RemoveTapReceiver(this);
}

void SoundEmitter::AnimateIn() {
    Engine::Ref<SoundEmitter> self(this);
    Heddlow::Utilities::Ticker::DelayedAction(Engine::Random::Range(0.0f, 0.3f), [self] {
        Heddlow::Utilities::Ticker::Tween(1.0f, Heddlow::Utilities::Easing::BounceEaseOut, [self](float t) {
            if (SoundEmitter* emitter = self.get())
                emitter->transform()->SetLocalPosition(Engine::Vector3::Lerp(kSunk, kRisen, t));
        });
    });
}

// Taps play the puzzle's next note; they join with the note effects.
void SoundEmitter::TapStart(Engine::Vector2) {}
void SoundEmitter::TapEnd(Engine::Vector2) {}
void SoundEmitter::TapUpdate(Engine::Vector2) {}

void SoundEmitter::OnDestroy() { Heddlow::InputHandler::RemoveTapReceiver(this); }

}  // namespace Zephyn::PuzzleBlocks
