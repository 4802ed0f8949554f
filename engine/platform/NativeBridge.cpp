/*
 * Routes calls by name to whichever bridge is installed and carries messages back to scene
 * objects. The typed calls all go through the virtual Invoke, passing the kind they expect, and
 * then check which alternative the returned variant holds. The desktop bridge logs and answers
 * defaults, while the recording one answers from lists that a test fills. Messages take the other
 * direction: SendMessage queues them on the main-thread dispatcher, which later passes them to
 * MessageHandlers.
 */
#include "engine/platform/NativeBridge.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/MessageHandlers.h"

namespace Engine {
namespace {
constexpr LogTag kDesktopBridge{"NativeBridge (desktop)"};

// Holds the installed bridge and creates the desktop one on first use, so there is a bridge even
// before SetCurrent is called. It returns a reference because SetCurrent assigns through it.
std::shared_ptr<NativeBridge>& Installed() {
    static std::shared_ptr<NativeBridge> bridge = std::make_shared<DesktopNativeBridge>();
    return bridge;
}
const int kResetHook = Runtime::AddResetHook([] { NativeBridge::SetCurrent(nullptr); });

NativeValue DefaultAnswer(NativeResultKind kind) {
    switch (kind) {
        case NativeResultKind::Bool: return false;
        case NativeResultKind::Int: return 0;
        // The explicit type selects the variant's int64_t alternative; a plain 0 would be stored
        // as int.
        case NativeResultKind::Long: return int64_t{0};
        case NativeResultKind::String: return std::string();
        case NativeResultKind::Void: break;
    }
    // Void needs some value too, as the variant has no empty alternative; Call discards it.
    return false;
}

const char* KindName(NativeResultKind kind) {
    switch (kind) {
        case NativeResultKind::Void: return "void";
        case NativeResultKind::Bool: return "bool";
        case NativeResultKind::Int: return "int";
        case NativeResultKind::Long: return "long";
        case NativeResultKind::String: return "string";
    }
    return "?";
}

// Being noreturn, it lets the typed calls end here without a return statement of their own.
[[noreturn]] void WrongKind(const std::string& method, NativeResultKind kind, const NativeValue& got) {
    throw NativeCallException(
        Format("Native method {0} answered {1} where a {2} was expected", method, ToString(got), KindName(kind)));
}
}  // namespace

// Visits the alternative actually held: the string a becomes "a" with its quotes, while the int 3
// becomes a bare 3.
std::string ToString(const NativeValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) return "\"" + v + "\"";
            else return Engine::ToString(v);
        },
        value);
}

std::string ToString(const NativeArgs& args) {
    std::string text;
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) text += ", ";
        text += ToString(args[i]);
    }
    return text;
}

void NativeBridge::Call(const std::string& method, const NativeArgs& args) {
    Invoke(method, args, NativeResultKind::Void);
}

bool NativeBridge::CallBool(const std::string& method, const NativeArgs& args) {
    NativeValue v = Invoke(method, args, NativeResultKind::Bool);
    if (auto* b = std::get_if<bool>(&v)) return *b;
    WrongKind(method, NativeResultKind::Bool, v);
}

int NativeBridge::CallInt(const std::string& method, const NativeArgs& args) {
    NativeValue v = Invoke(method, args, NativeResultKind::Int);
    if (auto* i = std::get_if<int>(&v)) return *i;
    WrongKind(method, NativeResultKind::Int, v);
}

int64_t NativeBridge::CallLong(const std::string& method, const NativeArgs& args) {
    NativeValue v = Invoke(method, args, NativeResultKind::Long);
    if (auto* l = std::get_if<int64_t>(&v)) return *l;
    // An int answer widens without loss, so it is accepted here. The reverse does not hold:
    // CallInt throws when it gets an int64_t, even a small one.
    if (auto* i = std::get_if<int>(&v)) return *i;
    WrongKind(method, NativeResultKind::Long, v);
}

std::string NativeBridge::CallString(const std::string& method, const NativeArgs& args) {
    NativeValue v = Invoke(method, args, NativeResultKind::String);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    WrongKind(method, NativeResultKind::String, v);
}

// The reference stays good only while something owns the bridge; a SetCurrent in the middle of a
// call may release it, which currentHandle prevents by sharing ownership.
NativeBridge& NativeBridge::current() { return *Installed(); }

std::shared_ptr<NativeBridge> NativeBridge::currentHandle() { return Installed(); }

void NativeBridge::SetCurrent(std::shared_ptr<NativeBridge> bridge) {
    Installed() = bridge ? std::move(bridge) : std::make_shared<DesktopNativeBridge>();
}

void NativeBridge::SendMessage(const std::string& objectName, const std::string& methodName, const std::string& text) {
    // The strings are captured by value because the step runs after this function has returned,
    // when the caller's own may be gone. The count that Deliver returns is dropped, so the sender
    // does not learn whether a handler ran.
    MainThreadDispatcher::Enqueue(
        [objectName, methodName, text] { MessageHandlers::Deliver(objectName, methodName, text); });
}

NativeValue DesktopNativeBridge::Invoke(const std::string& method, const NativeArgs& args, NativeResultKind kind) {
    // The default matches the kind asked, so the typed calls do not throw on this bridge.
    NativeValue answer = DefaultAnswer(kind);
    if (kind == NativeResultKind::Void)
        Debug::Log(kDesktopBridge, Format("{0}({1})", method, ToString(args)));
    else
        Debug::Log(kDesktopBridge, Format("{0}({1}) -> {2}", method, ToString(args), ToString(answer)));
    return answer;
}

int RecordingNativeBridge::CallCount(const std::string& method) const {
    return static_cast<int>(std::count_if(_calls.begin(), _calls.end(), [&](const CallRecord& c) { return c.method == method; }));
}

void RecordingNativeBridge::SetAnswer(const std::string& method, NativeValue value) {
    for (auto& [name, answer] : _answers)
        if (name == method) {
            answer = std::move(value);
            return;
        }
    _answers.emplace_back(method, std::move(value));
}

void RecordingNativeBridge::SetFailure(const std::string& method, const std::string& message) {
    _failures.emplace_back(method, message);
}

NativeValue RecordingNativeBridge::Invoke(const std::string& method, const NativeArgs& args, NativeResultKind kind) {
    // Recorded before anything can throw, so failed calls show up in calls() and CallCount too.
    _calls.push_back({method, args, kind});
    // Failures are checked before answers: a method given both throws.
    for (const auto& [name, message] : _failures)
        if (name == method) throw NativeCallException(message);
    for (const auto& [name, answer] : _answers)
        if (name == method) return answer;
    return DefaultAnswer(kind);
}

}  // namespace Engine
