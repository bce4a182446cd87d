/*
 * Funnels every message through Write, which under one mutex appends it to each registered capture
 * and then prints it to stderr if the quiet and verbose flags allow. The shorthand calls only pick
 * the level, and ErrorOnce first filters out repeats. A capture enters the shared list in its
 * constructor and leaves it in its destructor, so Write finds only live captures there.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <mutex>
#include <set>
#include <utility>

#include "platform/core/PrintableText.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::vector<LogCapture*> g_captures;
bool g_verbose = false;
bool g_quiet = false;
// What ErrorOnce has written: (who, the message's hash).
std::set<std::pair<std::uint64_t, std::size_t>> g_written;

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "";
}
} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(g_mutex);
    for (LogCapture* c : g_captures)
        c->entries_.push_back({level, std::string(message)});
    // The captures are filled before these two checks, so neither flag hides a line from them.
    if (g_quiet) return;
    if (level == LogLevel::Info && !g_verbose) return;
    // Messages carry text from outside (saved values, script lines, paths): the terminal gets it escaped.
    const std::string line = PrintableText(message);
    std::fprintf(stderr, "[%s] %s\n", Prefix(level), line.c_str());
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::ErrorOnce(std::uint64_t who, std::string_view message) {
    {
        // The inner scope gives the mutex back before Write locks it again: std::mutex is not
        // recursive.
        std::lock_guard lock(g_mutex);
        // emplace reports false for a pair already in the set, so a repeat ends here.
        if (!g_written.emplace(who, std::hash<std::string_view>{}(message)).second) return;
    }
    Write(LogLevel::Error, message);
}
void Log::SetVerbose(bool verbose) {
    g_verbose = verbose;
}
bool Log::Verbose() {
    return g_verbose;
}
void Log::SetQuiet(bool quiet) {
    g_quiet = quiet;
}

LogCapture::LogCapture() {
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(g_mutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

bool LogCapture::Contains(std::string_view text, LogLevel level) const {
    // The whole message must equal the text: "disk" does not find "disk full".
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.message == text; });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

} // namespace engine
