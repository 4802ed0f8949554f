#pragma once
// The cross-platform input table: per abstract button whether it went down, is held or went up in
// this frame (with the position and game time of each), the pointer, the frame's movement and aim
// directions, and the touch and controller input modes. A platform back end (XPlatInputFeed)
// fills it each frame after the frame's first access; everything else reads it, mostly through
// XPlatInput.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "foundation/input/VibrationType.h"
#include "foundation/input/XPlatButton.h"
#include "foundation/managers/ManagerSingleton.h"

class XPlatInputFeed;
struct XPlatInputTestAccess;

class XPlatInputManager : public ManagerSingleton<XPlatInputManager> {
    ZE_OBJECT(XPlatInputManager, "XPlatInputManager", ManagerSingleton<XPlatInputManager>)

public:
    using Button = XPlatButton;

    XPlatInputManager();
    ~XPlatInputManager() override;

    // Button names in value order; fixed at construction.
    std::vector<std::string> buttons;
    // Per name N the keys N + "Down", N and N + "Up"; built at initialisation.
    std::unordered_map<std::string, bool> actions;
    std::unordered_map<std::string, Engine::Vector3> positions;
    std::unordered_map<std::string, float> times;

    // Authored settings.
    bool enableTouchMode = true;
    bool enableControllerMode = true;
    bool debugLogging = false;
    bool inputModeSwitchingDisabled = false;
    // For the back end.
    float leftStickScale = 14.0f;
    float rightStickScale = 14.0f;
    float pressedActivationTime_seconds = 0.2f;

    template <class V>
    void Reflect(V& v) {
        BaseType::Reflect(v);
        v("enableTouchMode", enableTouchMode);
        v("enableControllerMode", enableControllerMode);
        v("debugLogging", debugLogging);
        v("leftStickScale", leftStickScale);
        v("rightStickScale", rightStickScale);
        v("pressedActivationTime", pressedActivationTime_seconds);
    }

    bool IsButtonDown(Button button);
    bool IsButton(Button button);
    bool IsButtonUp(Button button);
    Engine::Vector3 GetPositionDown(Button button);
    Engine::Vector3 GetPosition(Button button);
    Engine::Vector3 GetPositionUp(Button button);

    Engine::Vector3 CursorPosition();
    Engine::Vector2 CursorDirection();
    Engine::Vector2 AimDirection();
    bool IsInTouchMode() const { return _isInTouchMode; }
    bool IsInControllerMode() const { return _isInControllerMode; }

    // Raised at the frame's event step with the new mode value.
    Engine::Event<bool> OnTouchModeChange;
    Engine::Event<bool> OnControllerModeChange;

    // No vibration is produced.
    void Rumble(VibrationType type);
    void DisableInputSwitching() { inputModeSwitchingDisabled = true; }
    void EnableInputSwitching() { inputModeSwitchingDisabled = false; }

    // The name of a button; empty (and logged) for values outside the enumeration.
    std::string ButtonName(Button button) const;

    void Initialize() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class XPlatInputFeed;
    friend struct XPlatInputTestAccess;

    // Zeroes the directions the first time the table is read in a frame.
    void FirstAccess();
    void BuildTables();
    bool Valid(Button button) const;
    bool Action(Button button, const char* suffix);
    Engine::Vector3 Position(Button button, const char* suffix);

    // Back-end writes.
    void SetButtonDown(Button button, Engine::Vector3 position);
    void SetButton(Button button, Engine::Vector3 position);
    void SetButtonUp(Button button, Engine::Vector3 position);
    // -1 when the entry is absent.
    float GetButtonDownTime(Button button) const;
    float GetButtonUpTime(Button button) const;
    void SetCursorPosition(Engine::Vector3 position) { _cursorPosition = position; }
    void SetCursorDirection(Engine::Vector2 direction) { _cursorDirection = direction; }
    void SetAimDirection(Engine::Vector2 direction) { _aimDirection = direction; }
    void SetIsInTouchMode(bool value);
    void SetIsInControllerMode(bool value);

    Engine::Vector3 _cursorPosition;
    Engine::Vector2 _cursorDirection;
    Engine::Vector2 _aimDirection;
    bool _isInTouchMode = false;
    bool _isInControllerMode = false;
    bool _touchModeChanged = false;
    bool _controllerModeChanged = false;
    bool _inputProcessed = false;
    std::unique_ptr<XPlatInputFeed> _feed;
};
