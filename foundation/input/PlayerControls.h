/*
 * Wraps a single input action asset and gives it typed access: pointers to its maps and actions
 * are cached as members and read through two light views, returned by Gameplay() and
 * MouseGameplay(). Client code can poll an action, as the table's feed does each frame, or pass a
 * callback object to a view's SetCallbacks. The whole-object calls act on the asset and so on both
 * maps, while a view's calls act on one map. Views and action pointers lead back into this object,
 * which must outlive them.
 */
#pragma once
// The game's gamepad, keyboard and mouse controls as two action maps: "Gameplay" for a gamepad
// (with Escape as a keyboard Back) and "MouseGameplay" for mouse and keyboard. The definition is
// carried inside the game; the table's back end reads these maps as its device mapping.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputActions.h"

// The asset is the one thing held by an owning pointer; maps, actions and callback objects are
// plain pointers whose targets must stay alive while they are in use.
class PlayerControls {
public:
    using CallbackContext = Engine::InputCallbackContext;

    // A listener has one method per action, and that method serves started, performed and canceled
    // alike, so an implementation has to read the context to tell a press from a release.
    class IGameplayActions {
    public:
        virtual ~IGameplayActions() = default;
        virtual void OnHorizontal(CallbackContext& context) = 0;
        virtual void OnVertical(CallbackContext& context) = 0;
        virtual void OnConfirm(CallbackContext& context) = 0;
        virtual void OnRetry(CallbackContext& context) = 0;
        virtual void OnBack(CallbackContext& context) = 0;
        virtual void OnLeftStick(CallbackContext& context) = 0;
        virtual void OnRightStick(CallbackContext& context) = 0;
        virtual void OnCycle(CallbackContext& context) = 0;
        virtual void OnInteractive1(CallbackContext& context) = 0;
        virtual void OnInteractive2(CallbackContext& context) = 0;
        virtual void OnSettings(CallbackContext& context) = 0;
    };

    // Has Rotate, Cursor and four direction actions in place of Horizontal, Vertical and the two
    // sticks. An object that implements both interfaces gets one OnConfirm for both maps, since
    // the signatures are the same; likewise for the other shared names.
    class IMouseGameplayActions {
    public:
        virtual ~IMouseGameplayActions() = default;
        virtual void OnConfirm(CallbackContext& context) = 0;
        virtual void OnRetry(CallbackContext& context) = 0;
        virtual void OnBack(CallbackContext& context) = 0;
        virtual void OnRotate(CallbackContext& context) = 0;
        virtual void OnCycle(CallbackContext& context) = 0;
        virtual void OnInteractive1(CallbackContext& context) = 0;
        virtual void OnInteractive2(CallbackContext& context) = 0;
        virtual void OnSettings(CallbackContext& context) = 0;
        virtual void OnCursor(CallbackContext& context) = 0;
        virtual void OnUp(CallbackContext& context) = 0;
        virtual void OnDown(CallbackContext& context) = 0;
        virtual void OnLeft(CallbackContext& context) = 0;
        virtual void OnRight(CallbackContext& context) = 0;
    };

    // A view holding just a back-pointer, cheap to create for each use. As a nested class it may
    // read the wrapper's private members, and its inline bodies can name fields declared further
    // down because they are compiled once PlayerControls is complete.
    class GameplayActions {
    public:
        explicit GameplayActions(PlayerControls& wrapper) : _wrapper(&wrapper) {}
        Engine::InputAction* Horizontal() const { return _wrapper->_gameplayHorizontal; }
        Engine::InputAction* Vertical() const { return _wrapper->_gameplayVertical; }
        Engine::InputAction* Confirm() const { return _wrapper->_gameplayConfirm; }
        Engine::InputAction* Retry() const { return _wrapper->_gameplayRetry; }
        Engine::InputAction* Back() const { return _wrapper->_gameplayBack; }
        Engine::InputAction* LeftStick() const { return _wrapper->_gameplayLeftStick; }
        Engine::InputAction* RightStick() const { return _wrapper->_gameplayRightStick; }
        Engine::InputAction* Cycle() const { return _wrapper->_gameplayCycle; }
        Engine::InputAction* Interactive1() const { return _wrapper->_gameplayInteractive1; }
        Engine::InputAction* Interactive2() const { return _wrapper->_gameplayInteractive2; }
        Engine::InputAction* Settings() const { return _wrapper->_gameplaySettings; }
        Engine::InputActionMap* Get() const { return _wrapper->_gameplay; }
        // Lets a view stand in wherever a map pointer is expected.
        operator Engine::InputActionMap*() const { return Get(); }
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->enabled(); }
        // Replaces the callback object of every action's started, performed and canceled; null removes it.
        void SetCallbacks(IGameplayActions* instance) const;

    private:
        PlayerControls* _wrapper;
    };

    // Same scheme as GameplayActions, over the mouse fields. The two views hold no state of their
    // own, so any number of copies see the same actions and callbacks.
    class MouseGameplayActions {
    public:
        explicit MouseGameplayActions(PlayerControls& wrapper) : _wrapper(&wrapper) {}
        Engine::InputAction* Confirm() const { return _wrapper->_mouseConfirm; }
        Engine::InputAction* Retry() const { return _wrapper->_mouseRetry; }
        Engine::InputAction* Back() const { return _wrapper->_mouseBack; }
        Engine::InputAction* Rotate() const { return _wrapper->_mouseRotate; }
        Engine::InputAction* Cycle() const { return _wrapper->_mouseCycle; }
        Engine::InputAction* Interactive1() const { return _wrapper->_mouseInteractive1; }
        Engine::InputAction* Interactive2() const { return _wrapper->_mouseInteractive2; }
        Engine::InputAction* Settings() const { return _wrapper->_mouseSettings; }
        Engine::InputAction* Cursor() const { return _wrapper->_mouseCursor; }
        Engine::InputAction* Up() const { return _wrapper->_mouseUp; }
        Engine::InputAction* Down() const { return _wrapper->_mouseDown; }
        Engine::InputAction* Left() const { return _wrapper->_mouseLeft; }
        Engine::InputAction* Right() const { return _wrapper->_mouseRight; }
        Engine::InputActionMap* Get() const { return _wrapper->_mouseGameplay; }
        operator Engine::InputActionMap*() const { return Get(); }
        void Enable() const { Get()->Enable(); }
        void Disable() const { Get()->Disable(); }
        bool enabled() const { return Get()->enabled(); }
        void SetCallbacks(IMouseGameplayActions* instance) const;

    private:
        PlayerControls* _wrapper;
    };

    // Builds the asset from the embedded definition and looks up every map and action; throws
    // ArgumentException when one is missing.
    PlayerControls();
    ~PlayerControls();
    // Copying is barred because views hold this object's address and the cached pointers belong to
    // one asset. Declaring these also suppresses the implicit move operations, so the address
    // stays fixed for the object's life.
    PlayerControls(const PlayerControls&) = delete;
    PlayerControls& operator=(const PlayerControls&) = delete;

    // The embedded definition, in the engine's action-map JSON form.
    static const char* DefinitionJson();

    Engine::InputActionAsset* asset() const { return _asset.get(); }
    // Destroys the asset; the controls are unusable afterwards.
    void Dispose();

    // Hands out the asset's own optional by reference, so assigning to it changes the asset
    // directly. Like the other forwarding calls it dereferences _asset unchecked and must not
    // follow Dispose().
    std::optional<std::string>& bindingMask() { return _asset->bindingMask; }
    std::optional<std::vector<int>>& devices() { return _asset->devices; }
    const std::vector<Engine::InputControlScheme>& controlSchemes() const { return _asset->controlSchemes(); }
    bool Contains(const Engine::InputAction* action) const { return _asset->Contains(action); }
    std::vector<Engine::InputAction*> Actions() const { return _asset->AllActions(); }
    void Enable() { _asset->Enable(); }
    void Disable() { _asset->Disable(); }
    std::vector<Engine::InputBinding> bindings() const { return _asset->bindings(); }
    Engine::InputAction* FindAction(const std::string& actionNameOrId, bool throwIfNotFound = false) const {
        return _asset->FindAction(actionNameOrId, throwIfNotFound);
    }
    int FindBinding(const Engine::InputBinding& bindingMask, Engine::InputAction*& action) const {
        return _asset->FindBinding(bindingMask, action);
    }

    // Returned by value; the view may be stored, provided it does not outlive this object.
    GameplayActions Gameplay() { return GameplayActions(*this); }
    MouseGameplayActions MouseGameplay() { return MouseGameplayActions(*this); }

private:
    // What one Bind leaves behind: the action and one integer handle per phase, enough to detach
    // again without knowing the listener.
    struct Subscription {
        Engine::InputAction* action;
        int started, performed, canceled;
    };
    template <class I>
    void Bind(std::vector<Subscription>& subs, Engine::InputAction* action, I* instance,
              void (I::*handler)(CallbackContext&));
    // Static because each entry carries its own action pointer; those actions must still exist
    // when it runs.
    static void Unbind(std::vector<Subscription>& subs);

    std::unique_ptr<Engine::InputActionAsset> _asset;

    // This and the action pointers below start null, are filled by the constructor's lookup and
    // are good only as long as the asset exists.
    Engine::InputActionMap* _gameplay = nullptr;
    // Not owned: a listener must be removed with SetCallbacks(nullptr) before it is destroyed.
    IGameplayActions* _gameplayCallbacks = nullptr;
    std::vector<Subscription> _gameplaySubscriptions;
    Engine::InputAction* _gameplayHorizontal = nullptr;
    Engine::InputAction* _gameplayVertical = nullptr;
    Engine::InputAction* _gameplayConfirm = nullptr;
    Engine::InputAction* _gameplayRetry = nullptr;
    Engine::InputAction* _gameplayBack = nullptr;
    Engine::InputAction* _gameplayLeftStick = nullptr;
    Engine::InputAction* _gameplayRightStick = nullptr;
    Engine::InputAction* _gameplayCycle = nullptr;
    Engine::InputAction* _gameplayInteractive1 = nullptr;
    Engine::InputAction* _gameplayInteractive2 = nullptr;
    Engine::InputAction* _gameplaySettings = nullptr;

    Engine::InputActionMap* _mouseGameplay = nullptr;
    IMouseGameplayActions* _mouseGameplayCallbacks = nullptr;
    std::vector<Subscription> _mouseGameplaySubscriptions;
    Engine::InputAction* _mouseConfirm = nullptr;
    Engine::InputAction* _mouseRetry = nullptr;
    Engine::InputAction* _mouseBack = nullptr;
    Engine::InputAction* _mouseRotate = nullptr;
    Engine::InputAction* _mouseCycle = nullptr;
    Engine::InputAction* _mouseInteractive1 = nullptr;
    Engine::InputAction* _mouseInteractive2 = nullptr;
    Engine::InputAction* _mouseSettings = nullptr;
    Engine::InputAction* _mouseCursor = nullptr;
    Engine::InputAction* _mouseUp = nullptr;
    Engine::InputAction* _mouseDown = nullptr;
    Engine::InputAction* _mouseLeft = nullptr;
    Engine::InputAction* _mouseRight = nullptr;
};
