/*
 * Turns each log call into a LogEntry and sends it to stderr, when echo is on, and then to the
 * registered sinks. The public functions differ only in the type and text they build; Emit does
 * the delivery for them. Sinks are kept by token in one shared state, and LogCapture is a sink
 * that lives as long as its object and stores entries for later counting. WarnOnce lets only its
 * first warning through.
 */
#include "engine/core/Debug.h"

#include <cstdio>
#include <map>

#include "engine/core/Exceptions.h"
#include "engine/core/Object.h"

namespace Engine {
namespace {

struct LogState {
    bool echo = true;
    // Grows with each AddSink and is not reset by removals, so an old token does not come to mean
    // a newer sink.
    int nextToken = 1;
    // Ordered by token, so sinks are called in the order they were added.
    std::map<int, std::function<void(const LogEntry&)>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogType type) {
    switch (type) {
        case LogType::Error: return "[error] ";
        case LogType::Assert: return "[assert] ";
        case LogType::Warning: return "[warning] ";
        case LogType::Exception: return "[exception] ";
        // Plain messages carry no prefix and reach the empty string below.
        case LogType::Log: break;
    }
    return "";
}

void Emit(LogType type, std::string message, const Object* context) {
    LogEntry entry;
    entry.type = type;
    entry.message = std::move(message);
    if (context) entry.contextName = context->name();
    LogState& s = State();
    // Echo controls stderr only; sinks get the entry either way.
    if (s.echo) std::fprintf(stderr, "%s%s\n", Prefix(type), entry.message.c_str());
    // Sinks may remove themselves while being called: iterate over a copy of the keys.
    std::vector<int> keys;
    for (auto& [k, v] : s.sinks) keys.push_back(k);
    for (int k : keys) {
        auto it = s.sinks.find(k);
        // Looked up again because an earlier sink may have removed this one. A sink added during
        // the loop is not among the keys and first sees the next message.
        if (it != s.sinks.end()) it->second(entry);
    }
}

}  // namespace

void Debug::Log(std::string_view message, const Object* context) { Emit(LogType::Log, std::string(message), context); }
void Debug::LogWarning(std::string_view message, const Object* context) {
    Emit(LogType::Warning, std::string(message), context);
}
void Debug::LogError(std::string_view message, const Object* context) {
    Emit(LogType::Error, std::string(message), context);
}
void Debug::LogException(const std::exception& exception, const Object* context) {
    const char* kind = "Exception";
    // Engine exceptions give their own type name. Others use the general word, so
    // std::runtime_error("bad") is logged as "Exception: bad".
    if (auto* e = dynamic_cast<const Exception*>(&exception)) kind = e->TypeName();
    Emit(LogType::Exception, std::string(kind) + ": " + exception.what(), context);
}
void Debug::LogException(std::exception_ptr exception, const Object* context) {
    try {
        // Rethrowing is how the type behind an exception_ptr is recovered; the caller must pass
        // one that holds an exception.
        std::rethrow_exception(exception);
    } catch (const std::exception& e) {
        LogException(e, context);
    } catch (...) {
        Emit(LogType::Exception, "Exception: unknown", context);
    }
}
void Debug::Assert(bool condition, std::string_view message) {
    // A failed condition is only logged; execution continues after the call.
    if (!condition) Emit(LogType::Assert, std::string(message), nullptr);
}
namespace {
std::string Tagged(LogTag tag, std::string_view message) {
    // Without a tag name the message goes out unchanged; the name "Save" with "done" gives "Save:
    // done".
    if (!tag.name) return std::string(message);
    std::string line(tag.name);
    line += ": ";
    line += message;
    return line;
}
}  // namespace

void Debug::Log(LogTag tag, std::string_view message, const Object* context) {
    Emit(LogType::Log, Tagged(tag, message), context);
}
void Debug::LogWarning(LogTag tag, std::string_view message, const Object* context) {
    Emit(LogType::Warning, Tagged(tag, message), context);
}
void Debug::LogError(LogTag tag, std::string_view message, const Object* context) {
    Emit(LogType::Error, Tagged(tag, message), context);
}
void Debug::LogAt(LogType type, LogTag tag, std::string_view message, const Object* context) {
    Emit(type, Tagged(tag, message), context);
}

bool WarnOnce::First() {
    if (_warned) return false;
    // Stays set for the life of this object, so each WarnOnce instance warns once on its own.
    _warned = true;
    return true;
}

bool WarnOnce::operator()(LogTag tag, std::string_view message, const Object* context) {
    // Returns before logging on later calls; the result tells the caller whether this call
    // produced the warning.
    if (!First()) return false;
    Debug::LogWarning(tag, message, context);
    return true;
}

void Debug::SetEcho(bool echo) { State().echo = echo; }
bool Debug::Echo() { return State().echo; }

int Debug::AddSink(std::function<void(const LogEntry&)> sink) {
    int token = State().nextToken++;
    State().sinks[token] = std::move(sink);
    return token;
}
// An unknown or already removed token does nothing.
void Debug::RemoveSink(int token) { State().sinks.erase(token); }

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must stay in place until its destructor
    // removes the sink.
    _token = Debug::AddSink([this](const LogEntry& e) { _entries.push_back(e); });
}
LogCapture::~LogCapture() { Debug::RemoveSink(_token); }

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (auto& e : _entries) out.push_back(e.message);
    return out;
}
std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::vector<std::string> out;
    for (auto& e : _entries)
        if (e.type == type) out.push_back(e.message);
    return out;
}
int LogCapture::Count(std::string_view text) const {
    int n = 0;
    for (auto& e : _entries)
        if (e.message == text) ++n;
    return n;
}
int LogCapture::CountContaining(std::string_view text) const {
    int n = 0;
    for (auto& e : _entries)
        if (e.message.find(text) != std::string::npos) ++n;
    return n;
}
int LogCapture::CountOf(LogType type) const {
    int n = 0;
    for (auto& e : _entries)
        if (e.type == type) ++n;
    return n;
}

}  // namespace Engine
