/*
 * Drives a shader property on a cell's side renderers from the Metronome's OnTick4 event. Update
 * polls the puzzle view and subscribes or unsubscribes through Play and Stop. Each tick heard
 * raises a counter, and the animation style decides at which counts TweenSides starts one Ticker
 * tween per side. The tweens write through one shared property block. Init has to supply the cell
 * and a style that animates before the first tick.
 */
#include "puzzle/GridCubeMaterialAnimator.h"

#include "audio/Metronome.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/math/Mathf.h"
#include "flow/GameHandler.h"
#include "foundation/utilities/Easing.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/GridCube.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::GridCubeMaterialAnimator)

using AudioSystem::Metronome;
using Heddlow::Utilities::Easing;
using Heddlow::Utilities::Ticker;

namespace {
const char* const kAnimationTime = "_AnimationTime";

float Length(Metronome::TickRate rate) {
    const Metronome* clock = Metronome::Instance();
    return clock ? float(clock->GetLength(rate)) : 0.0f;
}
}  // namespace

void GridCubeMaterialAnimator::Init(GridCube* gridCube, Styles style) {
    _gridCube = gridCube;
    _animationStyle = style;
    _materialPropertyBlock = Engine::MaterialPropertyBlock();
}

void GridCubeMaterialAnimator::Play() {
    if (_playing) return;
    Metronome* clock = Metronome::Instance();
    // Without a clock _playing stays false, so Update tries again on its next call.
    if (!clock) return;
    _playing = true;
    clock->OnTick4.Add(this, &GridCubeMaterialAnimator::OnTick4);
}

void GridCubeMaterialAnimator::Stop() {
    if (!_playing) return;
    _playing = false;
    if (Metronome* clock = Metronome::Instance()) clock->OnTick4.Remove(this, &GridCubeMaterialAnimator::OnTick4);
}

void GridCubeMaterialAnimator::Update() {
    if (GameHandler::Instance()->InPuzzleView())
        Play();
    else
        Stop();
}

void GridCubeMaterialAnimator::OnDestroy() { Stop(); }

void GridCubeMaterialAnimator::TweenSides(float duration, bool loadOverrides, bool backEase, float from, float to) {
    GridCube* cube = _gridCube.get();
    if (!cube) return;
    Engine::Ref<GridCubeMaterialAnimator> self(this);
    for (const auto& ref : cube->sideRenderers) {
        Engine::Renderer* side = ref.get();
        if (!side) continue;
        if (loadOverrides) side->GetPropertyBlock(_materialPropertyBlock);
        Engine::Ref<Engine::Renderer> sideRef(side);
        // The tween runs on after this call, so it holds Refs and does nothing once the animator
        // or the side is gone.
        auto step = [self, sideRef, from, to](float value) {
            GridCubeMaterialAnimator* animator = self.get();
            Engine::Renderer* r = sideRef.get();
            if (!animator || !r) return;
            // The back easing overshoots at both ends; the sides only take 0..1 of it.
            const float v = Engine::Mathf::Clamp01(value);
            // For a tween from 0.5 to 0, an eased value of 0.25 gives 0.5 + 0.25 * (0 - 0.5) =
            // 0.375.
            animator->_materialPropertyBlock.SetFloat(kAnimationTime, from + v * (to - from));
            r->SetPropertyBlock(animator->_materialPropertyBlock);
        };
        if (backEase)
            Ticker::Tween(duration, Easing::BackEaseInOut, step);
        else
            Ticker::Tween(duration, step);
    }
}

void GridCubeMaterialAnimator::OnTick4() {
    if (!_gridCube.get()) {
        Engine::Debug::LogWarning("trying to animated something that has been destroyed");
        Stop();
        return;
    }
    // Neither Play nor Stop resets the counter, so a later puzzle view continues the pattern at
    // the count reached.
    const int n = ++_sub4Counter;
    switch (_animationStyle) {
        case Styles::Harlequin:
            // Counts 2, 4, 6 and so on each run the full 0 to 1 sweep; odd counts start nothing.
            if (n % 2 == 0) TweenSides(Length(Metronome::TickRate::Sub4), true, false, 0.0f, 1.0f);
            return;
        case Styles::ElectroCube:
            // Rises at counts 4, 8, 12 and falls at 2, 6, 10, so the first tween after creation is
            // a fall.
            if (n % 4 == 0) TweenSides(Length(Metronome::TickRate::Sub16), false, false, 0.0f, 0.5f);
            if (n % 4 == 2) TweenSides(Length(Metronome::TickRate::Sub16), false, false, 0.5f, 0.0f);
            return;
        case Styles::Scrolling:
            if (n % 4 != 0) return;
            ++_scrollingIndex;
            // Count 4 makes the index 1 and the sides run from 1 to 0; count 8 makes it 2 and they
            // run back.
            if (_scrollingIndex % 2 == 1)
                TweenSides(2.0f * Length(Metronome::TickRate::Sub2), false, true, 1.0f, 0.0f);
            else
                TweenSides(2.0f * Length(Metronome::TickRate::Sub2), false, true, 0.0f, 1.0f);
            return;
        default: throw Engine::ArgumentOutOfRangeException("_animationStyle");
    }
}

}  // namespace Zephyn
