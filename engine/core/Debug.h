#pragma once
// Logging. Every line goes to stderr (unless silenced) and to the capture sinks that tests read.
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

// Names the subsystem or the call a line comes from; tagged lines read "Tag: message". A null name
// tags nothing.
struct LogTag {
    const char* name = nullptr;
};

struct LogEntry {
    LogType type = LogType::Log;
    std::string message;
    // Name of the context object at the time of the call; empty when none was given.
    std::string contextName;
};

class Debug {
public:
    static void Log(std::string_view message, const Object* context = nullptr);
    static void LogWarning(std::string_view message, const Object* context = nullptr);
    static void LogError(std::string_view message, const Object* context = nullptr);
    // Logs "TypeName: message" at the Exception level.
    static void LogException(const std::exception& exception, const Object* context = nullptr);
    static void LogException(std::exception_ptr exception, const Object* context = nullptr);
    static void Assert(bool condition, std::string_view message = "Assertion failed");
    // Tagged lines: "tag: message".
    static void Log(LogTag tag, std::string_view message, const Object* context = nullptr);
    static void LogWarning(LogTag tag, std::string_view message, const Object* context = nullptr);
    static void LogError(LogTag tag, std::string_view message, const Object* context = nullptr);
    // At a level chosen by the caller: Error, Warning or Log.
    static void LogAt(LogType type, LogTag tag, std::string_view message, const Object* context = nullptr);

    // Whether lines are echoed to stderr; on by default, tests may turn it off.
    static void SetEcho(bool echo);
    static bool Echo();

    // A sink receives every entry; returns a token for RemoveSink. Main thread only.
    static int AddSink(std::function<void(const LogEntry&)> sink);
    static void RemoveSink(int token);
};

// A fault that would repeat (asked every frame, for every voice) is worth one warning: a WarnOnce
// beside the code that warns logs the first time only, until Reset.
class WarnOnce {
public:
    // Logs "tag: message" as a warning unless this one already did; true when it logged.
    bool operator()(LogTag tag, std::string_view message, const Object* context = nullptr);
    // True the first time only, for a message that is costly to build.
    bool First();
    bool warned() const { return _warned; }
    void Reset() { _warned = false; }

private:
    bool _warned = false;
};

// Caller misuse, checked where the call enters: when cond holds, logs "tag: message" at level
// (Error, Warning) with the optional context object and returns from the calling function, with
// value in the _V form. The message is only built when cond holds.
#define ZE_RETURN_IF(cond, level, tag, message, ...)                                                   \
    do {                                                                                              \
        if (cond) {                                                                                   \
            ::Engine::Debug::LogAt(::Engine::LogType::level, tag, message __VA_OPT__(, ) __VA_ARGS__); \
            return;                                                                                   \
        }                                                                                             \
    } while (false)
#define ZE_RETURN_V_IF(cond, value, level, tag, message, ...)                                          \
    do {                                                                                              \
        if (cond) {                                                                                   \
            ::Engine::Debug::LogAt(::Engine::LogType::level, tag, message __VA_OPT__(, ) __VA_ARGS__); \
            return value;                                                                             \
        }                                                                                             \
    } while (false)

// Collects log entries while alive; tests read them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return _entries; }
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogType type) const;
    // Number of entries whose message equals text exactly.
    int Count(std::string_view text) const;
    // Number of entries whose message contains text.
    int CountContaining(std::string_view text) const;
    bool Contains(std::string_view text) const { return CountContaining(text) > 0; }
    int CountOf(LogType type) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<LogEntry> _entries;
    int _token = 0;
};

}  // namespace Engine
