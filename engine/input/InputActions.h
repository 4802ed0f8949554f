#pragma once
// Action maps: named actions bound to device controls by path ("<Gamepad>/buttonSouth",
// "<Keyboard>/escape", "<Mouse>/position"), with 1D-axis and 2D-vector composites and the stick
// dead-zone processor. Enabled actions are evaluated once per frame in the input phase, right
// after the frame's device state is latched, and raise started, performed and canceled.
//
// Button actions start and perform when a bound control is pressed past 0.5 and cancel on release;
// a control already pressed when the action is enabled waits for its release. Value actions start
// and perform when their value leaves zero, perform again on every change and cancel at zero; a
// value already non-zero when enabled is reported at the next evaluation. With several bindings the
// one actuated most wins. Callbacks may enable and disable actions and destroy other assets, but
// not the asset whose action is calling them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/math/Vector2.h"

namespace Engine {

class InputAction;
class InputActionMap;
class InputActionAsset;

enum class InputActionType { Value = 0, Button = 1, PassThrough = 2 };
enum class InputActionPhase { Disabled = 0, Waiting = 1, Started = 2, Performed = 3, Canceled = 4 };

struct InputBinding {
    std::string id;
    // The composite's name ("DPad") or the part's name ("negative", "up"); empty for plain bindings.
    std::string name;
    // A control path, or the composite kind ("1DAxis", "2DVector") on a composite row.
    std::string path;
    std::string interactions;
    std::string processors;
    std::string groups;
    std::string action;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
};

struct InputCallbackContext {
    InputAction* action = nullptr;
    InputActionPhase phase = InputActionPhase::Waiting;
    // Unscaled seconds of the evaluation.
    double time = 0.0;
    // The path of the binding that drives the value, empty on cancel.
    std::string controlPath;
    Vector2 value;

    bool started() const { return phase == InputActionPhase::Started; }
    bool performed() const { return phase == InputActionPhase::Performed; }
    bool canceled() const { return phase == InputActionPhase::Canceled; }
    template <class T>
    T ReadValue() const;
};
template <>
inline float InputCallbackContext::ReadValue<float>() const { return value.x; }
template <>
inline Vector2 InputCallbackContext::ReadValue<Vector2>() const { return value; }

class InputAction {
public:
    InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                std::string expectedControlType, bool initialStateCheck);
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    InputActionType type() const { return _type; }
    const std::string& expectedControlType() const { return _expectedControlType; }
    bool initialStateCheck() const { return _initialStateCheck; }
    InputActionMap* actionMap() const { return _map; }
    InputActionPhase phase() const { return _phase; }
    bool enabled() const { return _enabled; }
    // This action's bindings, in stored order (composites followed by their parts).
    std::vector<InputBinding> bindings() const;

    void Enable();
    void Disable();

    // The value of the last evaluation: x for axis and button actions, both for vector actions.
    template <class T>
    T ReadValue() const;
    // Performed in this frame's evaluation.
    bool triggered() const { return _performedThisFrame; }
    bool WasPressedThisFrame() const { return _pressedThisFrame; }
    bool WasReleasedThisFrame() const { return _releasedThisFrame; }
    bool IsPressed() const { return _pressed; }

    Event<InputCallbackContext&> started;
    Event<InputCallbackContext&> performed;
    Event<InputCallbackContext&> canceled;

    // For the frame loop.
    void Evaluate(double time);

private:
    bool VectorValued() const;
    void Raise(Event<InputCallbackContext&>& event, InputActionPhase phase, double time, const std::string& path);

    InputActionMap* _map;
    std::string _name, _id;
    InputActionType _type;
    std::string _expectedControlType;
    bool _initialStateCheck;
    bool _enabled = false;
    InputActionPhase _phase = InputActionPhase::Disabled;
    Vector2 _value;
    bool _pressed = false;
    bool _waitForRelease = false;
    bool _performedThisFrame = false, _pressedThisFrame = false, _releasedThisFrame = false;
};
template <>
inline float InputAction::ReadValue<float>() const { return _value.x; }
template <>
inline Vector2 InputAction::ReadValue<Vector2>() const { return _value; }

class InputActionMap {
public:
    InputActionMap(InputActionAsset* asset, std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return _name; }
    const std::string& id() const { return _id; }
    InputActionAsset* asset() const { return _asset; }
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return _actions; }
    const std::vector<InputBinding>& bindings() const { return _bindings; }
    // By name (case-insensitive) or id; null, or ArgumentException when throwIfNotFound.
    InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool enabled() const;

private:
    friend class InputActionAsset;
    friend class InputAction;
    InputActionAsset* _asset;
    std::string _name, _id;
    std::vector<std::unique_ptr<InputAction>> _actions;
    std::vector<InputBinding> _bindings;
};

class InputActionAsset {
public:
    // Parses the JSON form (see InputActions.cpp); throws ArgumentException naming what is wrong.
    static std::unique_ptr<InputActionAsset> FromJson(const std::string& json);
    // Reads the JSON form from a content path; throws IOException when the file is missing.
    static std::unique_ptr<InputActionAsset> Load(const std::string& contentPath);
    ~InputActionAsset();

    const std::string& name() const { return _name; }
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return _maps; }
    const std::vector<InputControlScheme>& controlSchemes() const { return _schemes; }
    InputActionMap* FindActionMap(const std::string& nameOrId, bool throwIfNotFound = false) const;
    // "Map/Action", an action name (first map that has it) or an action id.
    InputAction* FindAction(const std::string& nameOrId, bool throwIfNotFound = false) const;
    bool Contains(const InputAction* action) const;
    // Every action of every map, in map then stored order.
    std::vector<InputAction*> AllActions() const;
    // Every binding of every map.
    std::vector<InputBinding> bindings() const;
    // Index of the first binding whose path (or, when set, group) matches mask's; -1 and a null
    // action when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    void Enable();
    void Disable();

    // When set, only bindings whose groups contain the mask's group take part.
    std::optional<std::string> bindingMask;
    // When set, only these gamepads (by index) are read; otherwise all.
    std::optional<std::vector<int>> devices;

private:
    InputActionAsset() = default;
    std::string _name;
    std::vector<std::unique_ptr<InputActionMap>> _maps;
    std::vector<InputControlScheme> _schemes;
};

namespace detail {
// The input phase's evaluation of every enabled action, in the order they were enabled.
void EvaluateInputActions();
}  // namespace detail

}  // namespace Engine
