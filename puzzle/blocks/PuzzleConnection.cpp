#include "puzzle/blocks/PuzzleConnection.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::PuzzleBlocks {

ZE_REGISTER(Zephyn::PuzzleBlocks::PuzzleConnection)

void PuzzleConnection::Init() {
    if (Engine::Animator* animator = pathAnimator.get()) animator->Play("CurvedPathIdle", -1, 0.0f);
}

void PuzzleConnection::SetMaterial(Engine::Material* material) {
    for (const auto& ref : fakePathRenderers)
        if (Engine::Renderer* renderer = ref.get()) renderer->SetSharedMaterial(material);
}

}  // namespace Zephyn::PuzzleBlocks
