/*
 * Lets input tests write button, cursor, direction, aim and mode state straight into the singleton
 * manager, and collect as text the calls that receivers get. The static helpers keep no state of
 * their own and fetch the manager through Instance() on each call. Each receiver override turns
 * its arguments into a string and hands it to Note, the one place that records. Several receivers
 * can share one vector, and their tags then show the order of calls between them.
 */
#pragma once
// Shared pieces of the input tests: a back door to the table's back-end writes, and a receiver of
// every kind that records its calls.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Text.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/XPlatInputFeed.h"
#include "foundation/input/XPlatInputManager.h"

struct XPlatInputTestAccess {
    static XPlatInputManager* T() { return XPlatInputManager::Instance(); }
    static void Down(XPlatButton b, Engine::Vector3 p = {}) { T()->SetButtonDown(b, p); }
    static void Held(XPlatButton b, Engine::Vector3 p = {}) { T()->SetButton(b, p); }
    static void Up(XPlatButton b, Engine::Vector3 p = {}) { T()->SetButtonUp(b, p); }
    static float DownTime(XPlatButton b) { return T()->GetButtonDownTime(b); }
    static float UpTime(XPlatButton b) { return T()->GetButtonUpTime(b); }
    static void Cursor(Engine::Vector3 p) { T()->SetCursorPosition(p); }
    static void Direction(Engine::Vector2 d) { T()->SetCursorDirection(d); }
    static void Aim(Engine::Vector2 d) { T()->SetAimDirection(d); }
    static void TouchMode(bool on) { T()->SetIsInTouchMode(on); }
    static void ControllerMode(bool on) { T()->SetIsInControllerMode(on); }
};

// Records "name:Call(args)" into a shared list; a hook can run inside any call.
class RecordingReceiver : public Engine::Behaviour,
                          public Heddlow::IRemoteTapReceiver,
                          public Heddlow::IRemotePinchReceiver,
                          public Heddlow::IRemoteMultiTapReceiver,
                          public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(RecordingReceiver, "Tests.RecordingReceiver", Engine::Behaviour)

public:
    // Not owned: the test's vector must outlive the receiver. Null turns recording off, but onCall
    // still runs.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    std::function<void(const std::string& call)> onCall;

    // With tag "a", PinchStart is stored as "a:PinchStart", while the hook gets the bare
    // "PinchStart". The entry is added before the hook runs, so calls that the hook sets off are
    // logged after the one that caused them.
    void Note(const std::string& call) {
        if (log) log->push_back(tag + ":" + call);
        if (onCall) onCall(call);
    }
    static std::string P(Engine::Vector2 p) { return Engine::ToString(p.x) + "," + Engine::ToString(p.y); }
    void TapStart(Engine::Vector2 p) override { Note("TapStart(" + P(p) + ")"); }
    void TapEnd(Engine::Vector2 p) override { Note("TapEnd(" + P(p) + ")"); }
    void TapUpdate(Engine::Vector2 p) override { Note("TapUpdate(" + P(p) + ")"); }
    void PinchStart() override { Note("PinchStart"); }
    void PinchEnd(float a) override { Note("PinchEnd(" + Engine::ToString(a) + ")"); }
    void PinchUpdate(float a) override { Note("PinchUpdate(" + Engine::ToString(a) + ")"); }
    void MultiTapStart(int i, Engine::Vector2 p) override { Note("MultiTapStart(" + std::to_string(i) + "," + P(p) + ")"); }
    void MultiTapEnd(int i, Engine::Vector2 p) override { Note("MultiTapEnd(" + std::to_string(i) + "," + P(p) + ")"); }
    // The second vector is left unnamed and out of the log, and the button is written as its enum
    // number.
    void OnControllerAnalog(XPlatButton b, Engine::Vector2 d, Engine::Vector2) override {
        Note("Analog(" + std::to_string(static_cast<int>(b)) + "," + P(d) + ")");
    }
    void OnControllerButton(XPlatButton b, bool s) override {
        Note("Button(" + std::to_string(static_cast<int>(b)) + "," + Engine::ToString(s) + ")");
    }
};
