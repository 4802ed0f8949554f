// Action maps and their evaluation.
//
// JSON form:
//   {"name": "Controls",
//    "maps": [{"name": "Gameplay", "id": "...",
//              "actions": [{"name": "Confirm", "type": "Button", "id": "...", "expectedControlType": "Button",
//                           "initialStateCheck": false}],
//              "bindings": [{"name": "", "id": "...", "path": "<Gamepad>/buttonSouth", "interactions": "",
//                            "processors": "", "groups": "", "action": "Confirm",
//                            "isComposite": false, "isPartOfComposite": false}]}],
//    "controlSchemes": [{"name": "Pad", "bindingGroup": "Pad"}]}
// A composite row ("isComposite": true, "path": "1DAxis" or "2DVector") is followed by its parts.
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine {
namespace {

// Inclusive threshold: a button action at exactly 0.5 counts as pressed. The parts of a 2DVector
// composite are switched on and off at the same point.
constexpr float kPressPoint = 0.5f;
// Deadzone bounds used when a processor gives no min or max of its own.
constexpr float kStickDeadzoneMin = 0.125f;
constexpr float kStickDeadzoneMax = 0.925f;

// The actions to evaluate, in the order they were enabled. The pointers do not own: Enable adds an
// action, Disable and the destructor take it out, so no entry outlives its action.
std::vector<InputAction*>& Enabled() {
    static std::vector<InputAction*> list;
    return list;
}

// Case-insensitive as ToLower folds; every binding of every action is compared each frame, so
// without copies.
bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The strongest reading found for an action. Scalar readings sit in value.x with y at 0; path
// stays empty when nothing is actuated.
struct Sample {
    Vector2 value;
    float magnitude = 0.0f;
    std::string path;
};

// Reads one control; vector says whether the control is two-dimensional.
bool ReadControl(const std::string& path, const InputActionAsset* asset, Vector2& out, bool& vector) {
    vector = false;
    out = Vector2::zero;
    // False means the path cannot be read and the caller skips the binding; a readable control at
    // rest answers true with a zero value.
    if (path.size() < 3 || path[0] != '<') return false;
    auto close = path.find(">/");
    if (close == std::string::npos) return false;
    // Both views point into path and copy nothing. For "<Gamepad>/buttonSouth" close is 8, so the
    // device is the 7 characters from index 1 and the control starts at index 10.
    const std::string_view device = std::string_view(path).substr(1, close - 1);
    const std::string_view control = std::string_view(path).substr(close + 2);
    if (device == "Keyboard") {
        KeyCode key = KeyFromControlName(control);
        if (key == KeyCode::None) return false;
        out.x = Input::GetKey(key) ? 1.0f : 0.0f;
        return true;
    }
    if (device == "Mouse") {
        if (control == "leftButton" || control == "rightButton" || control == "middleButton") {
            int b = control == "leftButton" ? 0 : control == "rightButton" ? 1 : 2;
            // The down edge counts as well as the hold, so a frame that reports a press but no
            // longer the hold still reads 1.
            out.x = (Input::GetMouseButton(b) || Input::GetMouseButtonDown(b)) ? 1.0f : 0.0f;
            return true;
        }
        vector = true;
        if (control == "position") {
            Vector3 p = Input::mousePosition();
            out = Vector2(p.x, p.y);
            return true;
        }
        if (control == "scroll") {
            out = Input::mouseScrollDelta();
            return true;
        }
        return false;
    }
    if (device != "Gamepad") return false;
    // The pad actuated most among the allowed ones drives the control.
    bool found = false;
    // Starting below zero lets a connected pad at rest, magnitude 0, be taken and set the
    // control's kind. The comparison is strict, so on a tie the lower pad index stays.
    float best = -1.0f;
    for (int pad = 0; pad < Input::kMaxGamepads; ++pad) {
        // A device list on the asset limits which pad indices may drive it; a list that is present
        // but empty shuts out every pad.
        if (asset && asset->devices && std::find(asset->devices->begin(), asset->devices->end(), pad) == asset->devices->end())
            continue;
        const GamepadState& g = Input::gamepad(pad);
        if (!g.connected) continue;
        Vector2 v;
        bool vec = false;
        if (control == "leftStick") v = g.leftStick, vec = true;
        else if (control == "rightStick") v = g.rightStick, vec = true;
        else if (control == "leftStick/x") v.x = g.leftStick.x;
        else if (control == "leftStick/y") v.x = g.leftStick.y;
        else if (control == "rightStick/x") v.x = g.rightStick.x;
        else if (control == "rightStick/y") v.x = g.rightStick.y;
        else if (control == "leftTrigger") v.x = g.leftTrigger;
        else if (control == "rightTrigger") v.x = g.rightTrigger;
        else if (control == "dpad") v = g.dpad(), vec = true;
        else {
            GamepadButton b = GamepadButtonFromControlName(control);
            if (b == GamepadButton::Count) return false;
            v.x = g.IsHeld(b) || g.WentDown(b) ? 1.0f : 0.0f;
        }
        float m = vec ? v.magnitude() : std::fabs(v.x);
        if (m > best) {
            best = m;
            out = v;
            vector = vec;
            found = true;
        }
    }
    if (!found) {
        // No pad: the control reads at rest; its kind still matters to the caller.
        vector = control == "leftStick" || control == "rightStick" || control == "dpad";
    }
    return true;
}

// Finds "key=" in the argument text and parses the number after it. strtof stops at the first
// character that is not part of a number, so for "min=0.2,max=0.9)" the key max yields 0.9 without
// stripping the parenthesis. The fallback applies only when the key is absent.
float Param(const std::string& args, const std::string& key, float fallback) {
    auto at = args.find(key + "=");
    if (at == std::string::npos) return fallback;
    return std::strtof(args.c_str() + at + key.size() + 1, nullptr);
}

// Runs the processors from left to right, each on the result of the one before, so their order in
// the string matters. Names not handled below leave the value as it is.
Vector2 ApplyProcessors(const std::string& processors, Vector2 v, bool vector) {
    if (processors.empty()) return v;
    for (const std::string& raw : Split(processors, ';')) {
        std::string p = Trim(raw);
        if (p.empty()) continue;
        std::string name = p, args;
        if (auto open = p.find('('); open != std::string::npos) {
            name = p.substr(0, open);
            args = p.substr(open + 1);
        }
        if (name == "StickDeadzone") {
            float lo = Param(args, "min", kStickDeadzoneMin), hi = Param(args, "max", kStickDeadzoneMax);
            float m = vector ? v.magnitude() : std::fabs(v.x);
            if (m < lo) {
                v = Vector2::zero;
            } else {
                // Rescales the length between lo and hi to 0..1 and keeps the direction. With the
                // defaults, (0.315, 0.42) has length 0.525, which scales to (0.525 - 0.125) / 0.8
                // = 0.5, giving (0.3, 0.4). Lengths beyond hi are capped at 1.
                float scaled = std::min(1.0f, (m - lo) / (hi - lo));
                v = v * (scaled / m);
            }
        } else if (name == "AxisDeadzone") {
            float lo = Param(args, "min", kStickDeadzoneMin), hi = Param(args, "max", kStickDeadzoneMax);
            float m = std::fabs(v.x);
            // Works on x alone and puts the sign back after scaling the absolute value: with the
            // defaults -0.725 becomes -(0.6 / 0.8) = -0.75.
            v.x = m < lo ? 0.0f : std::copysign(std::min(1.0f, (m - lo) / (hi - lo)), v.x);
        } else if (name == "Invert" || name == "InvertVector2") {
            v = -v;
        } else if (name == "Scale" || name == "ScaleVector2") {
            v = v * Param(args, "factor", 1.0f);
        }
    }
    return v;
}

// Without a mask every binding passes. With one, the mask must equal one of the binding's groups
// exactly, case included, so a binding without groups is left out under a non-empty mask. For
// composites only the composite row is tested, not its parts.
bool GroupAllowed(const InputActionAsset* asset, const InputBinding& b) {
    if (!asset || !asset->bindingMask) return true;
    for (const std::string& g : Split(b.groups, ';'))
        if (Trim(g) == *asset->bindingMask) return true;
    return false;
}

// A missing type reads as Value, while an unknown one throws and so stops the whole asset from
// loading.
InputActionType ParseType(const std::string& t) {
    if (t == "Button") return InputActionType::Button;
    if (t == "PassThrough") return InputActionType::PassThrough;
    if (t == "Value" || t.empty()) return InputActionType::Value;
    throw ArgumentException("unknown input action type \"" + t + "\"");
}

}  // namespace

// The map is kept as a back pointer through which sampling reaches the bindings and the asset, so
// it has to outlive the action.
InputAction::InputAction(InputActionMap* map, std::string name, std::string id, InputActionType type,
                         std::string expectedControlType, bool initialStateCheck)
    : _map(map),
      _name(std::move(name)),
      _id(std::move(id)),
      _type(type),
      _expectedControlType(std::move(expectedControlType)),
      _initialStateCheck(initialStateCheck) {}

// Leaves the evaluation list without raising canceled, unlike Disable.
InputAction::~InputAction() { std::erase(Enabled(), this); }

// Returns copies in file order. Parts follow their composite and are attached by position alone;
// their own action field is not consulted.
std::vector<InputBinding> InputAction::bindings() const {
    std::vector<InputBinding> out;
    const auto& all = _map->bindings();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].isPartOfComposite || !SameName(all[i].action, _name)) continue;
        out.push_back(all[i]);
        if (all[i].isComposite)
            for (size_t j = i + 1; j < all.size() && all[j].isPartOfComposite; ++j) out.push_back(all[j]);
    }
    return out;
}

// Decides whether sampling keeps both axes or reduces the reading to one number. The spelling must
// match exactly; other types, the empty one included, count as scalar.
bool InputAction::VectorValued() const {
    return _expectedControlType == "Vector2" || _expectedControlType == "Stick" || _expectedControlType == "Dpad";
}

namespace {
// Goes through the action's bindings and keeps the one with the greatest magnitude. The comparison
// is strict, so the earlier binding wins a tie and one at rest is never chosen.
Sample SampleAction(const InputAction& action, bool vectorValued) {
    Sample best;
    const InputActionAsset* asset = action.actionMap()->asset();
    const auto& all = action.actionMap()->bindings();
    for (size_t i = 0; i < all.size(); ++i) {
        const InputBinding& b = all[i];
        // Parts are skipped here because their composite row reads them below; taken alone they
        // would act as separate bindings.
        if (b.isPartOfComposite || !SameName(b.action, action.name()) || !GroupAllowed(asset, b)) continue;
        Vector2 v;
        if (b.isComposite) {
            float neg = 0, pos = 0, up = 0, down = 0, left = 0, right = 0;
            // The parts are the unbroken run of part rows right after the composite, so reordering
            // the bindings list changes which composite they belong to.
            for (size_t j = i + 1; j < all.size() && all[j].isPartOfComposite; ++j) {
                Vector2 pv;
                bool vec = false;
                if (!ReadControl(all[j].path, asset, pv, vec)) continue;
                pv = ApplyProcessors(all[j].processors, pv, vec);
                float m = vec ? pv.magnitude() : std::fabs(pv.x);
                const std::string& part = all[j].name;
                // Several parts may share a name, such as two keys for "up". The largest reading
                // counts, so holding both does not add up.
                if (part == "negative") neg = std::max(neg, m);
                else if (part == "positive") pos = std::max(pos, m);
                else if (part == "up") up = std::max(up, m);
                else if (part == "down") down = std::max(down, m);
                else if (part == "left") left = std::max(left, m);
                else if (part == "right") right = std::max(right, m);
            }
            if (b.path == "1DAxis") {
                // Stays analog: 0.8 on positive and 0.3 on negative give 0.5, and two opposite
                // keys held together cancel to 0.
                v.x = pos - neg;
            } else if (b.path == "2DVector") {
                // Digital and normalised: a diagonal has length 1.
                auto on = [](float m) { return m >= kPressPoint ? 1.0f : 0.0f; };
                // Opposite directions cancel here too. Right at 0.6 and up at 0.4 give (1, 0),
                // because 0.4 is below the press point.
                v = Vector2(on(right) - on(left), on(up) - on(down));
                if (v.magnitude() > 1.0f) v = v.normalized();
            } else {
                // Other composite kinds contribute nothing.
                continue;
            }
            v = ApplyProcessors(b.processors, v, b.path == "2DVector");
        } else {
            bool vec = false;
            if (!ReadControl(b.path, asset, v, vec)) continue;
            v = ApplyProcessors(b.processors, v, vec);
            // A scalar action bound to a two-dimensional control gets its length, so a stick at
            // (0.6, -0.8) reads 1 and the direction is lost.
            if (!vectorValued && vec) v = Vector2(v.magnitude(), 0.0f);
        }
        // Scalars compete by absolute value, so -0.9 beats 0.5, and the winner keeps its sign.
        float m = vectorValued ? v.magnitude() : std::fabs(v.x);
        if (m > best.magnitude) {
            best.magnitude = m;
            best.value = vectorValued ? v : Vector2(v.x, 0.0f);
            // A composite is reported under its own name, not under the path of the part that
            // moved.
            best.path = b.isComposite ? b.name : b.path;
        }
    }
    return best;
}
}  // namespace

// Enabling twice changes nothing. Otherwise the state starts fresh and the controls are sampled at
// once, so that input already held can be told from input that arrives later. No event is raised
// here.
void InputAction::Enable() {
    if (_enabled) return;
    _enabled = true;
    _phase = InputActionPhase::Waiting;
    _pressed = false;
    _value = Vector2::zero;
    _waitForRelease = false;
    Sample now = SampleAction(*this, VectorValued());
    // With the initial state check on, this is skipped and the next Evaluate treats held input as
    // new, raising started for it. With it off, held input is absorbed silently.
    if (!_initialStateCheck && now.magnitude > 0.0f) {
        if (_type == InputActionType::Button) {
            // A button already down must be released before it can fire. One resting at 0.3 is not
            // waited for, since it has yet to cross the press point.
            _waitForRelease = now.magnitude >= kPressPoint;
        } else {
            // For a Value action the held input counts as already started: later changes raise
            // performed and the release raises canceled, but no started comes for it.
            _value = now.value;
            _pressed = true;
            _phase = InputActionPhase::Started;
        }
    }
    Enabled().push_back(this);
}

// The action is marked disabled and taken off the list before canceled is raised, so a listener
// already finds it disabled.
void InputAction::Disable() {
    if (!_enabled) return;
    _enabled = false;
    std::erase(Enabled(), this);
    bool wasActive = _pressed;
    _pressed = false;
    // Raised before the value is cleared, so listeners get the last value the action had.
    if (wasActive) Raise(canceled, InputActionPhase::Canceled, Time::unscaledTimeAsDouble(), "");
    _value = Vector2::zero;
    _phase = InputActionPhase::Disabled;
}

void InputAction::Raise(Event<InputCallbackContext&>& event, InputActionPhase phase, double time,
                        const std::string& path) {
    // The phase is stored before the listeners run, so they read the same phase from the action
    // and the context. The context copies _value, so callers must set it first. The context itself
    // lives only for the duration of the call.
    _phase = phase;
    InputCallbackContext ctx;
    ctx.action = this;
    ctx.phase = phase;
    ctx.time = time;
    ctx.controlPath = path;
    ctx.value = _value;
    event.Invoke(ctx);
}

void InputAction::Evaluate(double time) {
    // The per-frame flags hold only until the next evaluation, so they are cleared before any
    // early return.
    _performedThisFrame = _pressedThisFrame = _releasedThisFrame = false;
    Sample s = SampleAction(*this, VectorValued());
    if (_type == InputActionType::Button) {
        bool down = s.magnitude >= kPressPoint;
        if (_waitForRelease) {
            // Returning before the value is stored keeps a button that waits for release at zero.
            if (down) return;
            _waitForRelease = false;
        }
        // The value follows the control even below the press point: a trigger at 0.3 reads 0.3
        // while raising nothing.
        _value = Vector2(s.magnitude, 0.0f);
        if (down && !_pressed) {
            _pressed = _pressedThisFrame = _performedThisFrame = true;
            Raise(started, InputActionPhase::Started, time, s.path);
            // A listener of started may have disabled the action. Disable has then already raised
            // canceled, as _pressed was set beforehand, and performed must not follow it.
            if (!_enabled) return;
            Raise(performed, InputActionPhase::Performed, time, s.path);
        } else if (!down && _pressed) {
            _pressed = false;
            _releasedThisFrame = true;
            Raise(canceled, InputActionPhase::Canceled, time, "");
            // Raise left the phase at Canceled. Writing Waiting after a listener disabled the
            // action would overwrite Disabled.
            if (_enabled) _phase = InputActionPhase::Waiting;
        }
        return;
    }
    bool actuated = s.magnitude > 0.0f;
    // Compared before _value is overwritten, otherwise a change could never be seen.
    bool changed = s.value != _value;
    // Raises performed on each change, the return to zero included, and neither started nor
    // canceled. Readings of 0, 0.4, 0.4, 0 raise it twice.
    if (_type == InputActionType::PassThrough) {
        _value = s.value;
        if (changed) {
            _performedThisFrame = true;
            Raise(performed, InputActionPhase::Performed, time, s.path);
        }
        return;
    }
    // Value actions have no press point; anything above zero starts them. Readings of 0.2, 0.5,
    // 0.5, 0 raise started and performed, then performed, then nothing, then canceled.
    if (actuated && !_pressed) {
        _pressed = _pressedThisFrame = _performedThisFrame = true;
        _value = s.value;
        Raise(started, InputActionPhase::Started, time, s.path);
        if (!_enabled) return;
        Raise(performed, InputActionPhase::Performed, time, s.path);
    } else if (actuated && changed) {
        _value = s.value;
        _performedThisFrame = true;
        Raise(performed, InputActionPhase::Performed, time, s.path);
    } else if (!actuated && _pressed) {
        _pressed = false;
        _releasedThisFrame = true;
        // Cleared before raising, so canceled carries zero here, whereas Disable hands over the
        // last value.
        _value = Vector2::zero;
        Raise(canceled, InputActionPhase::Canceled, time, "");
        if (_enabled) _phase = InputActionPhase::Waiting;
    }
}

InputActionMap::InputActionMap(InputActionAsset* asset, std::string name, std::string id)
    : _asset(asset), _name(std::move(name)), _id(std::move(id)) {}

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    // Names match without regard to case, ids exactly; the first match in file order wins. The map
    // keeps ownership of what is returned.
    for (auto& a : _actions)
        if (SameName(a->name(), nameOrId) || a->id() == nameOrId) return a.get();
    if (throwIfNotFound)
        throw ArgumentException("Cannot find action '" + nameOrId + "' in map '" + _name + "'", "nameOrId");
    return nullptr;
}

void InputActionMap::Enable() {
    for (auto& a : _actions) a->Enable();
}

void InputActionMap::Disable() {
    for (auto& a : _actions) a->Disable();
}

// One enabled action is enough; a map without actions answers false.
bool InputActionMap::enabled() const {
    return std::any_of(_actions.begin(), _actions.end(), [](auto& a) { return a->enabled(); });
}

// Builds the maps, then the control schemes. Bad JSON, an unnamed map or action and an unknown
// action type all throw ArgumentException, and the partly built asset is freed on the way out.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const std::string& text) {
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text);
    } catch (const std::exception& e) {
        throw ArgumentException(std::string("input actions are not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw ArgumentException("input actions must be a JSON object");
    // A missing key and a value that is not a string both read as empty; flag treats non-booleans
    // alike and returns its fallback.
    auto str = [](const nlohmann::json& o, const char* key) {
        auto it = o.find(key);
        return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    auto flag = [](const nlohmann::json& o, const char* key, bool fallback) {
        auto it = o.find(key);
        return it != o.end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->_name = str(j, "name");
    for (const auto& m : j.value("maps", nlohmann::json::array())) {
        // Maps and actions keep raw pointers to their parents. These stay valid because each
        // parent is a heap object whose address does not change when its unique_ptr moves.
        auto map = std::make_unique<InputActionMap>(asset.get(), str(m, "name"), str(m, "id"));
        if (map->_name.empty()) throw ArgumentException("an input action map has no name");
        for (const auto& a : m.value("actions", nlohmann::json::array())) {
            std::string name = str(a, "name");
            if (name.empty()) throw ArgumentException("an action of map '" + map->_name + "' has no name");
            InputActionType type = ParseType(str(a, "type"));
            // Unless the JSON says otherwise, only Value actions report input already held when
            // they are enabled.
            map->_actions.push_back(std::make_unique<InputAction>(map.get(), name, str(a, "id"), type,
                                                                  str(a, "expectedControlType"),
                                                                  flag(a, "initialStateCheck", type == InputActionType::Value)));
        }
        // The bindings come after the actions because the check below looks up the action each one
        // names.
        for (const auto& b : m.value("bindings", nlohmann::json::array())) {
            InputBinding binding;
            binding.id = str(b, "id");
            binding.name = str(b, "name");
            binding.path = str(b, "path");
            binding.interactions = str(b, "interactions");
            binding.processors = str(b, "processors");
            binding.groups = str(b, "groups");
            binding.action = str(b, "action");
            binding.isComposite = flag(b, "isComposite", false);
            binding.isPartOfComposite = flag(b, "isPartOfComposite", false);
            // An unmatched binding is only warned about and still stored, so it counts in binding
            // indices but is never sampled. Parts are exempt, since they belong to a composite by
            // position.
            if (!binding.isPartOfComposite && !map->FindAction(binding.action))
                Debug::LogWarning("input binding \"" + binding.path + "\" names no action of map '" + map->_name +
                                  "': \"" + binding.action + "\"");
            map->_bindings.push_back(std::move(binding));
        }
        asset->_maps.push_back(std::move(map));
    }
    for (const auto& s : j.value("controlSchemes", nlohmann::json::array()))
        asset->_schemes.push_back({str(s, "name"), str(s, "bindingGroup")});
    return asset;
}

// Reads the whole file into memory before parsing. A file that cannot be opened throws
// IOException, while bad content throws from FromJson.
std::unique_ptr<InputActionAsset> InputActionAsset::Load(const std::string& contentPath) {
    std::ifstream in(Assets::FullPath(contentPath), std::ios::binary);
    if (!in) throw IOException("Could not find input actions \"" + contentPath + "\"");
    std::stringstream text;
    text << in.rdbuf();
    return FromJson(text.str());
}

InputActionAsset::~InputActionAsset() = default;

InputActionMap* InputActionAsset::FindActionMap(const std::string& nameOrId, bool throwIfNotFound) const {
    for (auto& m : _maps)
        if (SameName(m->name(), nameOrId) || m->id() == nameOrId) return m.get();
    if (throwIfNotFound) throw ArgumentException("Cannot find action map '" + nameOrId + "'", "nameOrId");
    return nullptr;
}

InputAction* InputActionAsset::FindAction(const std::string& nameOrId, bool throwIfNotFound) const {
    // "Gameplay/Confirm" is split at the first slash and searched in that map alone. A name
    // without a slash is tried in each map in order, so the first map wins when two share an
    // action name.
    if (auto slash = nameOrId.find('/'); slash != std::string::npos) {
        if (InputActionMap* m = FindActionMap(nameOrId.substr(0, slash)))
            if (InputAction* a = m->FindAction(nameOrId.substr(slash + 1))) return a;
    } else {
        for (auto& m : _maps)
            if (InputAction* a = m->FindAction(nameOrId)) return a;
    }
    if (throwIfNotFound) throw ArgumentException("Cannot find action '" + nameOrId + "'", "nameOrId");
    return nullptr;
}

// Follows the action's back pointers instead of searching the maps. Null answers false, but any
// other pointer must be to a living action.
bool InputActionAsset::Contains(const InputAction* action) const {
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

// The pointers are valid only as long as the asset that owns the actions.
std::vector<InputAction*> InputActionAsset::AllActions() const {
    std::vector<InputAction*> out;
    for (auto& m : _maps)
        for (auto& a : m->actions()) out.push_back(a.get());
    return out;
}

// Joined in map order with part rows included, so positions here agree with the index from
// FindBinding.
std::vector<InputBinding> InputActionAsset::bindings() const {
    std::vector<InputBinding> out;
    for (auto& m : _maps) out.insert(out.end(), m->bindings().begin(), m->bindings().end());
    return out;
}

// Returns the first match as an index across all maps, or -1. Action can be null even on a match,
// when the binding names none in its map.
int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    action = nullptr;
    int index = 0;
    for (auto& m : _maps)
        for (const InputBinding& b : m->bindings()) {
            // An empty mask field is ignored, so a wholly empty mask matches nothing. Either field
            // alone suffices. Group lists must agree in order too: "A;B" does not match "B;A".
            bool match = (!mask.path.empty() && b.path == mask.path) ||
                         (!mask.groups.empty() && Split(b.groups, ';') == Split(mask.groups, ';'));
            if (match) {
                action = m->FindAction(b.action);
                return index;
            }
            ++index;
        }
    return -1;
}

void InputActionAsset::Enable() {
    for (auto& m : _maps) m->Enable();
}

void InputActionAsset::Disable() {
    for (auto& m : _maps) m->Disable();
}

namespace detail {
void EvaluateInputActions() {
    // Callbacks may enable, disable or destroy actions: walk a copy and skip what left the list.
    std::vector<InputAction*> snapshot = Enabled();
    // Read once, so all events raised in this pass carry the same time.
    double now = Time::unscaledTimeAsDouble();
    for (InputAction* a : snapshot) {
        auto& live = Enabled();
        // Only the address is compared, so a destroyed action is not dereferenced. An action first
        // enabled by a callback is not in the copy and is evaluated from the next call on.
        if (std::find(live.begin(), live.end(), a) == live.end()) continue;
        a->Evaluate(now);
    }
}
}  // namespace detail

}  // namespace Engine
