#pragma once
// Platform and input-mode flags that the router, the UI and the jam screens choose their touch or
// controller behaviour by. The platform flags come from the platform profile once, when the
// manager is created; only the controller mode follows the input table afterwards.
#include "foundation/managers/ManagerSingleton.h"

class GameManager : public ManagerSingleton<GameManager> {
    ZE_OBJECT(GameManager, "GameManager", ManagerSingleton<GameManager>)

public:
    // Authored: makes IsHandheldPlatform true whatever the profile.
    bool forceHandheldMode = false;
    // The display's dots per inch, read at initialisation.
    float screenDpi = 0.0f;

    template <class V>
    void Reflect(V& v) {
        BaseType::Reflect(v);
        v("forceHandheldMode", forceHandheldMode);
    }

    bool IsAMobilePlatform() const { return _isAMobilePlatform; }
    bool IsAConsolePlatform() const { return _isAConsolePlatform; }
    bool IsInHandheldMode() const { return _isInHandheldMode; }
    bool IsInControllerMode() const { return _isInControllerMode; }

    // Each goes through Instance, creating the manager on first use.
    static bool IsHandheldPlatform();
    static bool IsMobilePlatform();
    static bool IsConsolePlatform();
    static bool InControllerMode();
    // The handheld flag, not the table's touch mode.
    static bool InTouchMode();
    static float PixelPerMillimeter();

    void Initialize() override;
    void Start() override;

private:
    void OnControllerModeChanged(bool value);

    bool _isAMobilePlatform = false;
    bool _isAConsolePlatform = false;
    bool _isInHandheldMode = false;
    bool _isInControllerMode = false;
};
