#pragma once
// Animates the side faces of one cell in time with the music: while the game shows a puzzle view,
// every quarter tick may start a short tween of the sides' "_AnimationTime", in the pattern the
// planet style chooses. The phase follows the moment the puzzle view began, not the bar: only the
// ticks heard while playing are counted.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "world/PlanetStyleObject.h"

namespace Zephyn {

class GridCube;

class GridCubeMaterialAnimator : public Engine::Behaviour {
    ZE_OBJECT(GridCubeMaterialAnimator, "Zephyn.GridCubeMaterialAnimator", Engine::Behaviour)

public:
    using Styles = PlanetStyleObject::MaterialAnimationStyles;

    void Init(GridCube* gridCube, Styles style);
    // Joins the musical clock's quarter tick; nothing when already playing.
    void Play();
    void Stop();
    // One quarter tick. Throws ArgumentOutOfRangeException for a style that does not animate.
    void OnTick4();

    bool IsPlaying() const { return _playing; }
    int Sub4Counter() const { return _sub4Counter; }
    int ScrollingIndex() const { return _scrollingIndex; }

    void Update() override;
    void OnDestroy() override;

private:
    void TweenSides(float duration, bool loadOverrides, bool backEase, float from, float to);

    Engine::Ref<GridCube> _gridCube;
    Engine::MaterialPropertyBlock _materialPropertyBlock;
    Styles _animationStyle = Styles::None;
    int _sub4Counter = 0;
    int _scrollingIndex = 0;
    bool _playing = false;
};

}  // namespace Zephyn
