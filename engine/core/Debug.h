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

    // Whether lines are echoed to stderr; on by default, tests may turn it off.
    static void SetEcho(bool echo);
    static bool Echo();

    // A sink receives every entry; returns a token for RemoveSink. Main thread only.
    static int AddSink(std::function<void(const LogEntry&)> sink);
    static void RemoveSink(int token);
};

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
