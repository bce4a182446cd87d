#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

// The engine's log. Warnings and errors always reach stderr; information lines
// only when verbose output is on. Captures (tests) see every line.
class Log {
  public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    // An error found again on every frame or event (a component missing a part it
    // was built with) is written once for `who` (an object's instance id: never
    // reused, so another object with the same fault still reports it).
    static void ErrorOnce(std::uint64_t who, std::string_view message);

    static void SetVerbose(bool verbose);
    static bool Verbose();
    // When quiet, nothing is printed (captures still receive every line).
    static void SetQuiet(bool quiet);
};

// Collects every log line written while it lives. Captures nest; each sees all lines.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view text, LogLevel level) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

  private:
    friend class Log;
    std::vector<LogEntry> entries_;
};

} // namespace engine
