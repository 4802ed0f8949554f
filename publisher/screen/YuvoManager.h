#pragma once
// The publisher's additions to the game screens, and the only part of the publisher services the
// game calls: a hint button (opening a panel with the current puzzle's hint picture) and a share
// button, both shown 1.5 s of real time after a puzzle is entered, and hidden with the zoom button.
// They never change play.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "publisher/screen/ZephynTipsSpiritData.h"

namespace Zephyn {
class PuzzleController;
}

class YuvoManager : public Engine::Behaviour {
    ZE_OBJECT(YuvoManager, "YuvoManager", Engine::Behaviour)

public:
    static constexpr const char* ObjectName = "YuvoManager";
    // The tutorial planet that has no hints.
    static constexpr const char* HintlessPlanet = "Planet_Sato3_Japan 3(Clone)";
    static constexpr float ShowDelaySeconds = 1.5f;

    // The puzzle the player entered last; set by the puzzle selection, never cleared.
    static inline Engine::Ref<Zephyn::PuzzleController> CurrentPuzzle;

    Engine::Ref<ZephynTipsSpiritData> zephynTipsSpiritData;
    // Its press opens the hint panel (an authored binding).
    Engine::Ref<Engine::GameObject> openTipButton;
    Engine::Ref<Engine::Button> tapTapShareButton;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("zephynTipsSpiritData", zephynTipsSpiritData);
        v("openTipButton", openTipButton);
        v("tapTapShareButton", tapTapShareButton);
    }

    // The manager of the active object "YuvoManager". Never null: when the scene has none, a
    // stand-in without object, buttons or pictures answers, and its calls do nothing.
    static YuvoManager* GetInstance();

    // Shows the hint and share buttons 1.5 s of real time from now, unless the current puzzle is
    // on the planet without hints. Each call starts its own pending show.
    void ShowTipButton();
    // Cancels every pending show and hides the hint button; the share button stays as it is.
    void HideTipButton();
    // The hint picture of the current puzzle, or null.
    Engine::Sprite* GetTipPanelSprite() const;
    // The share button's press: the special function "TaptapShare", without data.
    void TapTapShare();

    // The object names of the current puzzle's planet and of the puzzle.
    struct PuzzleNames {
        std::string planet;
        std::string puzzle;
    };
    // Null while no puzzle is current; the planet name is empty for a puzzle without a planet.
    static std::optional<PuzzleNames> CurrentPuzzleNames();
    // The hint picture for a puzzle of those names (none: no puzzle current), or null.
    static Engine::Sprite* TipSpriteFor(const ZephynTipsSpiritData* data, const std::optional<PuzzleNames>& names);

    void Awake() override;

private:
    Engine::Coroutine DelayedShow();
    static inline Engine::Ref<YuvoManager> _instance;
};
