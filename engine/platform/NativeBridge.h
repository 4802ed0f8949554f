#pragma once
// The bridge to the host's native side (an activity on a handheld build): methods called by name
// with arguments, answering at once, and messages from the native side addressed to a named scene
// object. A desktop build has no native side: its bridge logs each call and answers defaults.
// Tests install a RecordingNativeBridge.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Exceptions.h"

namespace Engine {

ZE_EXCEPTION(NativeCallException, Exception, "The native call failed.")

using NativeValue = std::variant<bool, int, int64_t, float, double, std::string>;
using NativeArgs = std::vector<NativeValue>;

enum class NativeResultKind { Void = 0, Bool = 1, Int = 2, Long = 3, String = 4 };

// Arguments as a log prints them: strings quoted, bools "True"/"False".
std::string ToString(const NativeValue& value);
std::string ToString(const NativeArgs& args);

class NativeBridge {
public:
    virtual ~NativeBridge() = default;

    // Main thread. Each throws NativeCallException when the native side fails or answers with
    // another kind than asked.
    void Call(const std::string& method, const NativeArgs& args = {});
    bool CallBool(const std::string& method, const NativeArgs& args = {});
    int CallInt(const std::string& method, const NativeArgs& args = {});
    int64_t CallLong(const std::string& method, const NativeArgs& args = {});
    std::string CallString(const std::string& method, const NativeArgs& args = {});

    // Whether a real native side answers (false on the desktop and in tests).
    virtual bool isNative() const { return false; }

    // The bridge in use; the desktop one until a back end or a test installs another.
    static NativeBridge& current();
    // The same bridge as a shared handle, for a caller that keeps it beyond one call.
    static std::shared_ptr<NativeBridge> currentHandle();
    // Null restores the desktop bridge. The engine reset restores it too.
    static void SetCurrent(std::shared_ptr<NativeBridge> bridge);

    // From the native side, any thread: the message reaches the named object's handlers of
    // methodName (MessageHandlers) on the main thread in a later frame.
    static void SendMessage(const std::string& objectName, const std::string& methodName, const std::string& text);

protected:
    // One call; the answer must be of the kind asked (anything for Void).
    virtual NativeValue Invoke(const std::string& method, const NativeArgs& args, NativeResultKind kind) = 0;
};

class DesktopNativeBridge : public NativeBridge {
protected:
    NativeValue Invoke(const std::string& method, const NativeArgs& args, NativeResultKind kind) override;
};

// The test double: records every call, answers what the test set (else the defaults), fails a
// method on request and injects messages from the native side.
class RecordingNativeBridge : public NativeBridge {
public:
    struct CallRecord {
        std::string method;
        NativeArgs args;
        NativeResultKind kind = NativeResultKind::Void;
    };

    const std::vector<CallRecord>& calls() const { return _calls; }
    int CallCount(const std::string& method) const;
    void ClearCalls() { _calls.clear(); }
    // Later calls of method answer value.
    void SetAnswer(const std::string& method, NativeValue value);
    // Later calls of method throw NativeCallException(message).
    void SetFailure(const std::string& method, const std::string& message);
    // As the native side would send it, from any thread.
    void InjectMessage(const std::string& objectName, const std::string& methodName, const std::string& text) {
        SendMessage(objectName, methodName, text);
    }

protected:
    NativeValue Invoke(const std::string& method, const NativeArgs& args, NativeResultKind kind) override;

private:
    std::vector<CallRecord> _calls;
    std::vector<std::pair<std::string, NativeValue>> _answers;
    std::vector<std::pair<std::string, std::string>> _failures;
};

}  // namespace Engine
