/*
 * Turns an embedded JSON definition into an input action asset, caches a pointer to every action
 * in its two maps, and connects one callbacks object per map to those actions. The definition is
 * parsed first, the constructor then resolves each action by name, and the SetCallbacks methods
 * hand those actions to Bind. Bind leaves a record of each subscription in a list kept per map,
 * and Unbind later uses that list to take off exactly what was added. The cached action pointers
 * and the records both rely on the asset, so subscriptions have to be removed before it is
 * released.
 */
#include "foundation/input/PlayerControls.h"

using namespace Engine;

namespace {
// The names here are the link to the code: the constructor looks up maps and actions by these
// exact strings, and each binding names its action the same way, so a rename has to be made in all
// three places. A composite row is followed by its parts, as with DPad on Horizontal, where dpad
// left is the negative side and dpad right the positive. One control may feed several actions:
// dpad left drives both Horizontal and LeftStick. StickDeadzone sits on the stick's own binding,
// so the dpad composite of LeftStick does not carry it.
const char* const kDefinition = R"json(
{"name": "PlayerControls", "maps": [
 {"name": "Gameplay", "id": "46f8c486-aa86-5883-b98b-b24b442b2742",
  "actions": [
   {"name": "Horizontal", "type": "Value", "id": "76aa14af-082a-5272-aa08-19e63c7c452a", "expectedControlType": "Axis", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "Vertical", "type": "Value", "id": "99d88815-f95e-5b00-bb53-2cd18252ca8c", "expectedControlType": "Axis", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "Confirm", "type": "Button", "id": "c6d27bc3-c414-5150-a839-e759c3d13108", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Retry", "type": "Button", "id": "31298690-61ce-5d34-9456-3eba72e342c7", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Back", "type": "Button", "id": "23018c11-c6a6-593c-a6f3-c436f1ff14b0", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "LeftStick", "type": "Value", "id": "93de5981-4a79-5707-b577-9a00b5894bd8", "expectedControlType": "Stick", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "RightStick", "type": "Value", "id": "8fe1f0f8-be4f-504b-a477-39fb632531b0", "expectedControlType": "Stick", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "Cycle", "type": "Button", "id": "51e7591b-be37-5f7d-a459-8cb1fed987c0", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Interactive1", "type": "Button", "id": "c0cd3702-dd12-5976-9016-7931cb8c0634", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Interactive2", "type": "Button", "id": "56ffb0c8-23f8-57bc-a2ba-61b6a9faa9a2", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Settings", "type": "Button", "id": "0818330e-f236-5f0d-bf0a-24b1712adc30", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false}
  ],
  "bindings": [
   {"name": "", "id": "74e886ac-fd2b-552f-9d33-d33bd95488ac", "path": "<Gamepad>/leftStick/x", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": false, "isPartOfComposite": false},
   {"name": "DPad", "id": "6f5c37da-ca83-5036-923b-6a1c372e923e", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": true, "isPartOfComposite": false},
   {"name": "negative", "id": "8d42d747-6019-5320-97d6-d42e664be614", "path": "<Gamepad>/dpad/left", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": false, "isPartOfComposite": true},
   {"name": "positive", "id": "34ae6b4c-1f04-5837-8d57-c46c3a8b0415", "path": "<Gamepad>/dpad/right", "interactions": "", "processors": "", "groups": "", "action": "Horizontal", "isComposite": false, "isPartOfComposite": true},
   {"name": "", "id": "45606cfb-23a9-5e53-ae98-9d9cc00d949b", "path": "<Gamepad>/buttonSouth", "interactions": "", "processors": "", "groups": "", "action": "Confirm", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "49a8fbbb-c86a-5207-8e33-e5b50268f9cf", "path": "<Gamepad>/leftStick/y", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": false, "isPartOfComposite": false},
   {"name": "DPad", "id": "da297324-ee92-5632-a6cb-2578a4c883fd", "path": "1DAxis", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": true, "isPartOfComposite": false},
   {"name": "negative", "id": "c9afb711-8ae2-51ee-a82e-2eae0d45f8eb", "path": "<Gamepad>/dpad/down", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": false, "isPartOfComposite": true},
   {"name": "positive", "id": "d8ffd972-c16c-5a69-8156-4ca040f136e7", "path": "<Gamepad>/dpad/up", "interactions": "", "processors": "", "groups": "", "action": "Vertical", "isComposite": false, "isPartOfComposite": true},
   {"name": "", "id": "17ca8419-5136-5fde-bf7b-8701de900716", "path": "<Gamepad>/leftStick", "interactions": "", "processors": "StickDeadzone", "groups": "", "action": "LeftStick", "isComposite": false, "isPartOfComposite": false},
   {"name": "DPad", "id": "1feefed2-0324-5824-8520-2c45e6b3d6e8", "path": "2DVector", "interactions": "", "processors": "", "groups": "", "action": "LeftStick", "isComposite": true, "isPartOfComposite": false},
   {"name": "up", "id": "a26c6a24-3d97-5d90-8bdf-71ed24d5056c", "path": "<Gamepad>/dpad/up", "interactions": "", "processors": "", "groups": "", "action": "LeftStick", "isComposite": false, "isPartOfComposite": true},
   {"name": "down", "id": "0a5202ab-57dd-5226-8f93-c2316007a136", "path": "<Gamepad>/dpad/down", "interactions": "", "processors": "", "groups": "", "action": "LeftStick", "isComposite": false, "isPartOfComposite": true},
   {"name": "left", "id": "85a62c91-1b5e-530d-bb48-b62e1e9a5cf3", "path": "<Gamepad>/dpad/left", "interactions": "", "processors": "", "groups": "", "action": "LeftStick", "isComposite": false, "isPartOfComposite": true},
   {"name": "right", "id": "f0d4412e-c62c-5506-a768-dac25a36cd9a", "path": "<Gamepad>/dpad/right", "interactions": "", "processors": "", "groups": "", "action": "LeftStick", "isComposite": false, "isPartOfComposite": true},
   {"name": "", "id": "80d88bf2-d0ec-568a-9b64-3175b442f039", "path": "<Gamepad>/buttonEast", "interactions": "", "processors": "", "groups": "", "action": "Back", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "a2357e9b-e745-5c17-b8e3-fde0a83dd967", "path": "<Keyboard>/escape", "interactions": "", "processors": "", "groups": "", "action": "Back", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "5a23bb71-a8f8-5277-8214-036472d43fab", "path": "<Gamepad>/buttonNorth", "interactions": "", "processors": "", "groups": "", "action": "Retry", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "62f30085-d010-528b-906f-4c6fc54de97a", "path": "<Gamepad>/buttonWest", "interactions": "", "processors": "", "groups": "", "action": "Cycle", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "334d83df-5edf-5c24-b753-07f5d90833be", "path": "<Gamepad>/leftShoulder", "interactions": "", "processors": "", "groups": "", "action": "Interactive1", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "1daf51bd-c077-59d9-9681-ef2379327f63", "path": "<Gamepad>/leftTrigger", "interactions": "", "processors": "", "groups": "", "action": "Interactive1", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "392b0d06-ec1c-5417-b48c-3e606b6b52af", "path": "<Gamepad>/rightTrigger", "interactions": "", "processors": "", "groups": "", "action": "Interactive2", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "d4a6790f-f9fe-5c19-9808-18f4fc8e10b9", "path": "<Gamepad>/rightShoulder", "interactions": "", "processors": "", "groups": "", "action": "Interactive2", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "22da682c-6099-5d73-a70b-710284035b7a", "path": "<Gamepad>/start", "interactions": "", "processors": "", "groups": "", "action": "Settings", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "f2b13934-ec60-59ad-b6d6-adbad8796c01", "path": "<Gamepad>/select", "interactions": "", "processors": "", "groups": "", "action": "Settings", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "faa1907d-d1d8-5cb2-84e4-8e35f5cdeea6", "path": "<Gamepad>/rightStick", "interactions": "", "processors": "", "groups": "", "action": "RightStick", "isComposite": false, "isPartOfComposite": false}
  ]},
 {"name": "MouseGameplay", "id": "0c36c28c-1e5c-5d3a-98c8-c1d71f237271",
  "actions": [
   {"name": "Confirm", "type": "Button", "id": "172f7ab1-9dd1-5ff9-9ae7-2ea45fff3b97", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Retry", "type": "Button", "id": "f52356c1-0f35-5a09-8406-17bd805da48c", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Back", "type": "Button", "id": "609c9583-aa8a-5420-87b8-8489353288c7", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Rotate", "type": "Value", "id": "56582d01-d712-5c8a-9cfa-e0a2792ded8f", "expectedControlType": "Stick", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "Cycle", "type": "Button", "id": "10bc7acd-8965-59f1-ac6e-4a1db7dc30fc", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Interactive1", "type": "Button", "id": "e00bc6cb-77c5-5780-ad67-3a302c73eb87", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Interactive2", "type": "Button", "id": "7b7c811c-633b-5b0b-a78e-1021baded014", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Settings", "type": "Button", "id": "0e1b1b79-832d-5d51-83a2-29863b0d4d30", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Cursor", "type": "Value", "id": "5f6f1ce9-36c1-5ba0-9c49-238fd49a139f", "expectedControlType": "Vector2", "processors": "", "interactions": "", "initialStateCheck": true},
   {"name": "Up", "type": "Button", "id": "54750c5a-3757-5719-85e6-82bcc3214af9", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Down", "type": "Button", "id": "36aae749-5c7c-5ebf-9424-4278b06b5a6c", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Left", "type": "Button", "id": "07201838-8518-51b7-ab57-32896aee4c8f", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false},
   {"name": "Right", "type": "Button", "id": "f9ed151b-d91f-57d4-909b-c849d33105af", "expectedControlType": "Button", "processors": "", "interactions": "", "initialStateCheck": false}
  ],
  "bindings": [
   {"name": "", "id": "408c1f97-1c78-5c4e-ad56-3d3dcffd81d1", "path": "<Keyboard>/leftCtrl", "interactions": "", "processors": "", "groups": "", "action": "Confirm", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "d420ff08-c08a-5d80-ac31-fcdd5b49f5d9", "path": "<Mouse>/leftButton", "interactions": "", "processors": "", "groups": "", "action": "Confirm", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "6d31c46b-f23d-5d0a-b519-963889b1b94c", "path": "<Keyboard>/enter", "interactions": "", "processors": "", "groups": "", "action": "Confirm", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "1209f7b1-df84-5561-b658-1a2f5677e9a6", "path": "<Keyboard>/b", "interactions": "", "processors": "", "groups": "", "action": "Back", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "188d2396-78f5-5b35-b56d-192b2c31b69e", "path": "<Keyboard>/escape", "interactions": "", "processors": "", "groups": "", "action": "Back", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "5bb8b93c-9166-5c39-935a-668eba36bf3a", "path": "<Keyboard>/r", "interactions": "", "processors": "", "groups": "", "action": "Retry", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "0fd393f4-0772-5610-a0d7-572aa2d94831", "path": "<Keyboard>/c", "interactions": "", "processors": "", "groups": "", "action": "Cycle", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "127c89a8-6dad-58e9-8c76-561a1b74f565", "path": "<Keyboard>/escape", "interactions": "", "processors": "", "groups": "", "action": "Settings", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "ddff559e-eeef-551f-9ce0-cebe9734dfda", "path": "<Mouse>/position", "interactions": "", "processors": "", "groups": "", "action": "Cursor", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "92c87292-1dac-512a-835f-fa3bafcfc386", "path": "<Keyboard>/upArrow", "interactions": "", "processors": "", "groups": "", "action": "Up", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "d7a3d196-b030-5b86-aedf-00dd270b5d5b", "path": "<Keyboard>/downArrow", "interactions": "", "processors": "", "groups": "", "action": "Down", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "2e32befa-0134-5b8f-8c70-cbcd86b4f107", "path": "<Keyboard>/leftArrow", "interactions": "", "processors": "", "groups": "", "action": "Left", "isComposite": false, "isPartOfComposite": false},
   {"name": "", "id": "cf9dee49-1375-51e2-a857-d9a6a909c05d", "path": "<Keyboard>/rightArrow", "interactions": "", "processors": "", "groups": "", "action": "Right", "isComposite": false, "isPartOfComposite": false}
  ]}
], "controlSchemes": []})json";
}  // namespace

// Hands out the same literal that the constructor parses, not a dump of a live asset, so changes
// made to an asset at run time do not show up here. The text has static storage: the pointer stays
// valid for the whole run and the caller must not free it.
const char* PlayerControls::DefinitionJson() { return kDefinition; }

// The asset is parsed in the initializer list because every lookup in the body goes through it.
// The results are stored without a check and Bind later dereferences the actions, so each name
// asked for here must exist in the matching map of the JSON. A new action needs an entry there, a
// lookup here and a Bind call in the SetCallbacks of its map. Nothing is subscribed at this point,
// and no call here enables either map.
PlayerControls::PlayerControls() : _asset(InputActionAsset::FromJson(kDefinition)) {
    _gameplay = _asset->FindActionMap("Gameplay", true);
    _gameplayHorizontal = _gameplay->FindAction("Horizontal", true);
    _gameplayVertical = _gameplay->FindAction("Vertical", true);
    _gameplayConfirm = _gameplay->FindAction("Confirm", true);
    _gameplayRetry = _gameplay->FindAction("Retry", true);
    _gameplayBack = _gameplay->FindAction("Back", true);
    // The left stick is read in two forms: LeftStick takes it as a pair, while Horizontal and
    // Vertical take its x and y as separate axes. Code that listens to all three therefore hears
    // of the same movement more than once.
    _gameplayLeftStick = _gameplay->FindAction("LeftStick", true);
    _gameplayRightStick = _gameplay->FindAction("RightStick", true);
    _gameplayCycle = _gameplay->FindAction("Cycle", true);
    // Two controls lead to this one action, the left shoulder and the left trigger; Interactive2
    // has the same pair on the right. A handler is called for the action, whichever of the two was
    // used.
    _gameplayInteractive1 = _gameplay->FindAction("Interactive1", true);
    _gameplayInteractive2 = _gameplay->FindAction("Interactive2", true);
    _gameplaySettings = _gameplay->FindAction("Settings", true);
    // Several action names, such as Confirm, Back and Cycle, occur in both maps, so these lookups
    // must go through the map and not the asset. Confirm found here is driven by left Ctrl, Enter
    // or the left mouse button, whereas Confirm in Gameplay is driven by the gamepad's south
    // button.
    _mouseGameplay = _asset->FindActionMap("MouseGameplay", true);
    _mouseConfirm = _mouseGameplay->FindAction("Confirm", true);
    _mouseRetry = _mouseGameplay->FindAction("Retry", true);
    _mouseBack = _mouseGameplay->FindAction("Back", true);
    _mouseRotate = _mouseGameplay->FindAction("Rotate", true);
    _mouseCycle = _mouseGameplay->FindAction("Cycle", true);
    _mouseInteractive1 = _mouseGameplay->FindAction("Interactive1", true);
    _mouseInteractive2 = _mouseGameplay->FindAction("Interactive2", true);
    _mouseSettings = _mouseGameplay->FindAction("Settings", true);
    // Unlike the button actions around it, this one carries a two-component value, bound to the
    // mouse position.
    _mouseCursor = _mouseGameplay->FindAction("Cursor", true);
    _mouseUp = _mouseGameplay->FindAction("Up", true);
    _mouseDown = _mouseGameplay->FindAction("Down", true);
    _mouseLeft = _mouseGameplay->FindAction("Left", true);
    _mouseRight = _mouseGameplay->FindAction("Right", true);
}

// Runs no Unbind of its own; the members are simply destroyed. Taking the handlers off the actions
// is the work of Dispose.
PlayerControls::~PlayerControls() = default;

// The order matters: the subscription records hold plain pointers to actions that are reached
// through the asset, so both lists are emptied while the asset is still held. The cached map and
// action pointers are not cleared, so no callbacks object may be set afterwards. A second call
// finds empty lists and null pointers and does nothing.
void PlayerControls::Dispose() {
    Unbind(_gameplaySubscriptions);
    Unbind(_mouseGameplaySubscriptions);
    _gameplayCallbacks = nullptr;
    _mouseGameplayCallbacks = nullptr;
    _asset.reset();
}

// Subscribes one handler to all three phases of an action, so the handler is called on start, on
// perform and on cancel, and has only the context it is given to tell them apart. Each Add returns
// a token that is needed to remove that handler again. The tokens are stored with the action in
// the order started, performed, canceled, which must match the field order of Subscription,
// because Unbind gives each one back to the event it came from.
template <class I>
void PlayerControls::Bind(std::vector<Subscription>& subs, InputAction* action, I* instance,
                          void (I::*handler)(CallbackContext&)) {
    // Bound by object, so a callbacks object that is destroyed without unsetting itself is skipped.
    subs.push_back({action, action->started.Add(instance, handler), action->performed.Add(instance, handler),
                    action->canceled.Add(instance, handler)});
}

// Works from the stored tokens alone and never touches the callbacks object, so it does not matter
// whether that object still exists. Handlers that others have added to the same actions stay in
// place. The actions themselves must still be alive. An empty list is allowed and changes nothing.
void PlayerControls::Unbind(std::vector<Subscription>& subs) {
    for (const Subscription& s : subs) {
        s.action->started.Remove(s.started);
        s.action->performed.Remove(s.performed);
        s.action->canceled.Remove(s.canceled);
    }
    // Without this the used tokens would stay in the list and be removed a second time at the next
    // Unbind, and the list would grow with each change of callbacks: 11 records for Gameplay after
    // the first, 22 after the second.
    subs.clear();
}

// Replaces the current callbacks object instead of adding another, so at most one is connected to
// this map through the wrapper. Setting an object makes 11 records with three handlers each, 33 in
// all; setting the same object again removes those 33 and adds 33 new ones, so no handler is
// called twice. Null disconnects the current object. The method is const because only the wrapper
// behind the pointer changes, not this view.
void PlayerControls::GameplayActions::SetCallbacks(IGameplayActions* instance) const {
    PlayerControls& w = *_wrapper;
    // The stored pointer serves only as a flag that the list is filled and is not dereferenced, so
    // it may refer to an object that is already gone. Pointer and list must change together for
    // this test to hold.
    if (w._gameplayCallbacks) Unbind(w._gameplaySubscriptions);
    // Stored before the null test, so that passing null also clears the old pointer.
    w._gameplayCallbacks = instance;
    if (!instance) return;
    auto& s = w._gameplaySubscriptions;
    using I = IGameplayActions;
    // Each line pairs an action with the handler of the same name. All the handlers share one
    // signature, so a mismatched pair would compile and send input to the wrong method. The order
    // of the lines has no bearing on removal, since each record carries its own action.
    w.Bind(s, Horizontal(), instance, &I::OnHorizontal);
    w.Bind(s, Vertical(), instance, &I::OnVertical);
    w.Bind(s, Confirm(), instance, &I::OnConfirm);
    w.Bind(s, Retry(), instance, &I::OnRetry);
    w.Bind(s, Back(), instance, &I::OnBack);
    w.Bind(s, LeftStick(), instance, &I::OnLeftStick);
    w.Bind(s, RightStick(), instance, &I::OnRightStick);
    w.Bind(s, Cycle(), instance, &I::OnCycle);
    w.Bind(s, Interactive1(), instance, &I::OnInteractive1);
    w.Bind(s, Interactive2(), instance, &I::OnInteractive2);
    w.Bind(s, Settings(), instance, &I::OnSettings);
}

// Follows the same steps as the Gameplay version but with its own pointer and list, so the two
// maps can have different callbacks objects at once and changing one leaves the other connected.
// Here 13 actions give 13 records and 39 handlers.
void PlayerControls::MouseGameplayActions::SetCallbacks(IMouseGameplayActions* instance) const {
    PlayerControls& w = *_wrapper;
    if (w._mouseGameplayCallbacks) Unbind(w._mouseGameplaySubscriptions);
    w._mouseGameplayCallbacks = instance;
    if (!instance) return;
    auto& s = w._mouseGameplaySubscriptions;
    using I = IMouseGameplayActions;
    // Inside this view the accessors give the actions of the mouse map, and the handlers belong to
    // IMouseGameplayActions, even where the names equal those of the Gameplay map.
    w.Bind(s, Confirm(), instance, &I::OnConfirm);
    w.Bind(s, Retry(), instance, &I::OnRetry);
    w.Bind(s, Back(), instance, &I::OnBack);
    w.Bind(s, Rotate(), instance, &I::OnRotate);
    w.Bind(s, Cycle(), instance, &I::OnCycle);
    w.Bind(s, Interactive1(), instance, &I::OnInteractive1);
    w.Bind(s, Interactive2(), instance, &I::OnInteractive2);
    // Escape is bound to both Back and Settings in this map, so the callbacks object has to expect
    // OnBack and OnSettings from the same key.
    w.Bind(s, Settings(), instance, &I::OnSettings);
    w.Bind(s, Cursor(), instance, &I::OnCursor);
    // The arrow keys are four separate button actions, each with a handler of its own, not parts
    // of a composite like the dpad in Gameplay. With two arrows held, the handlers are called
    // independently and no combined direction is worked out here.
    w.Bind(s, Up(), instance, &I::OnUp);
    w.Bind(s, Down(), instance, &I::OnDown);
    w.Bind(s, Left(), instance, &I::OnLeft);
    w.Bind(s, Right(), instance, &I::OnRight);
}
