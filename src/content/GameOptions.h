#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// What the command line asks of one run of the game.
struct GameOptions {
    std::string dataDir;            // empty: the default data folder
    std::optional<uint32_t> seed;   // the engine's random generator
    int width = 540;
    int height = 960;
    bool sizeGiven = false;
    bool fullscreen = false;
    bool mute = false;
    bool dev = false;
    bool headless = false;
    double seconds = 0;             // headless: game seconds to run; 0 = until quit
    bool secondsGiven = false;
    std::string scriptFile;
    std::string screenshotFile;
    std::string screenshotsDir;     // developer screenshot series
    std::string galleryDir;
    int frameBench = 0;             // with --dev: frames of the frame benchmark's scene to measure
    bool verbose = false;
    bool help = false;
    // The saved-game tools, run instead of the game (at most one a run).
    bool listBackups = false;
    std::string restoreName;
    std::string exportFile;
    std::string importFile;
    bool SaveTool() const { return listBackups || !restoreName.empty() || !exportFile.empty() || !importFile.empty(); }
    bool version = false;
};

// A bad command line: the message is one line for the user.
class OptionsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses argv (without the program name). Throws OptionsError.
GameOptions ParseOptions(const std::vector<std::string>& args);
std::string OptionsUsage(const std::string& program);

// One timed line of a play script.
struct ScriptAction {
    enum class Kind { Drag, Tap, FocusOut, FocusIn, Quit, Dev, Set, Key };
    double time = 0;     // seconds of game time from the start
    Kind kind = Kind::Quit;
    int from = -1;       // drag: board cell indexes
    int to = -1;
    std::string name;    // tap, set: scene object name; dev: hook name; key: the key's name
    int value = 0;       // set: the value, 0..100
    int line = 0;
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

// The developer hooks a script may call with `dev HOOK`.
const std::vector<std::string>& DevHookNames();

// The largest script file read.
inline constexpr std::size_t kScriptMaxBytes = 16u << 20;

// The text of a script file: a file or a pipe, at most kScriptMaxBytes. A
// folder, a device, a larger file or one that cannot be read throws
// OptionsError with a one-line message naming it.
std::string ReadScriptFile(const std::string& path);

// Parses a script: one action a line, `TIME ACTION ARGS…`, `#` starts a comment;
// a byte order mark at the start is skipped.
// Actions come back sorted by time (lines with equal times keep their order).
// Throws ScriptError naming the first malformed line.
std::vector<ScriptAction> ParseScript(const std::string& text);
