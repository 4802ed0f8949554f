#pragma once
// The game's own pointer on desktop: an image on a UI canvas that replaces the system pointer,
// follows the input table's pointer and grows while the primary button is held. It switches itself
// off on handheld devices and hides its image in controller mode.
//
// The canvas it lies on is laid out in screen pixels and cursorRect is anchored to its bottom-left
// corner, so the anchored position written each frame is the pointer's pixel position.
#include <optional>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {

class PlayerCursor : public Engine::Behaviour {
    ZE_OBJECT(PlayerCursor, "Zephyn.PlayerCursor", Engine::Behaviour)

public:
    static constexpr float kRestScale = 1.5f;
    static constexpr float kPressedScale = 1.725f;

    // Authored: the pointer image, moved by its anchored position and scaled uniformly.
    Engine::Ref<Engine::RectTransform> cursorRect;
    // Authored: shown while the primary button is held.
    Engine::Ref<Engine::GameObject> mouseDownObject;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("cursorRect", cursorRect);
        v("mouseDownObject", mouseDownObject);
    }

    // The cursor created last; null before any or once it is destroyed.
    static PlayerCursor* Instance();
    // The size animation's tracker, created on first use.
    Heddlow::Utilities::Ticker::Tracker& CursorSizeTick();

    // f is clamped to [0, 1]: 0 gives the pressed scale, 1 the resting one.
    void UpdateCursorNormal(float f);
    // The pressed scale, whatever f is.
    void UpdateCursorLarger(float f);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void SetScale(float scale);

    std::optional<Heddlow::Utilities::Ticker::Tracker> _cursorSizeTick;
};

}  // namespace Zephyn
