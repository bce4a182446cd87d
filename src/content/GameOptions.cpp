/*
 * Turns the command line into GameOptions and the text of an input script into a list of actions
 * sorted by time. ParseOptions checks each value as it meets it and the combinations once all
 * arguments are read, since options may come in any order. RunGame then hands the script's path to
 * ReadScriptFile and the text it returns to ParseScript. A bad argument or an unreadable file
 * throws OptionsError; a bad line in the script throws ScriptError with its number.
 */
#include "content/GameOptions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "content/DesktopWindow.h"
#include "platform/core/Chars.h"
#include "platform/core/PrintableText.h"
#include "platform/input/KeyCode.h"

namespace {

// The whole string must be used up and the result finite: "1.5" passes, "1.5s", "inf" and an empty
// string do not. Callers can therefore compare the number without a thought for NaN.
bool ParseDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    const auto r = engine::ParseDouble(std::string_view(b, static_cast<std::size_t>(e - b)), out);
    return r.ec == std::errc() && b + r.used == e && std::isfinite(out);
}

// The type of `out` sets the range: a number too large for it, or a minus sign for an unsigned
// type, is refused. from_chars skips no spaces and takes no leading plus, and stopping early, as
// at the x of "12x", counts as a failure.
template <class T>
bool ParseInt(const std::string& s, T& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return r.ec == std::errc() && r.ptr == e;
}

// The carriage return is among the blanks so that scripts saved with Windows line endings read the
// same. A string of blanks alone gives an empty one.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

} // namespace

std::string OptionsUsage(const std::string& program) {
    // The text is a format string, {0} being the program's name: a literal brace added to it must
    // be doubled.
    return fmt::format(
        "Usage: {0} [options]\n"
        "Presidium, an idle merge game of presidents.\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR      folder of the saved game (default $XDG_DATA_HOME/presidium\n"
        "                      or ~/.local/share/presidium)\n"
        "  --seed N            seed of the game's random generator\n"
        "  --size WxH          window size in pixels (default 540x960)\n"
        "  --fullscreen        fill the screen\n"
        "  --mute              no sound at all\n"
        "  --dev               developer keys and tools\n"
        "  --headless          no window and no audio device; frames of 1/60 s are stepped\n"
        "                      as fast as the machine allows\n"
        "  --seconds S         quit after S seconds of game time\n"
        "  --script FILE       play timed input from FILE (one `TIME ACTION ARGS` a line)\n"
        "  --screenshot FILE   write the last frame to FILE (PNG) at the end of the run\n"
        "  --screenshots DIR   folder of the developer screenshot series\n"
        "  --gallery DIR       write every picture (PNG) and sound (WAV) to DIR and exit\n"
        "  --frame-bench N     with --dev, in a window: a popup every 2 s over the board; prints\n"
        "                      the times of N frames (after 180 to warm up) and quits\n"
        "  --verbose           print information lines of the log\n"
        "  --backups           list the backups of the saved game\n"
        "  --restore NAME      restore the backup NAME (the saved game as it is is backed up first)\n"
        "  --export FILE       write the whole saved game to FILE (JSON)\n"
        "  --import FILE       replace the saved game by the one in FILE, after checking it\n"
        "  --version           print the name and version\n"
        "  --help              show this text\n",
        program);
}

// `args` must not hold the program's name, which would be refused as an unexpected argument. When
// an option with a value is repeated, the last one counts.
GameOptions ParseOptions(const std::vector<std::string>& args) {
    GameOptions o;
    // Moves the loop's own index on, so that the value is not read as an option in the next round.
    auto value = [&](size_t& i, const std::string& opt) -> const std::string& {
        if (i + 1 >= args.size()) throw OptionsError(fmt::format("option {0} needs a value", opt));
        return args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string a = args[i];
        // Accept --opt=value as well as --opt value.
        std::string inlineValue;
        bool hasInline = false;
        if (a.rfind("--", 0) == 0) {
            // Cut at the first equals sign only, so a value may hold more of them:
            // --export=a=b.json gives --export and a=b.json.
            const auto eq = a.find('=');
            if (eq != std::string::npos) {
                inlineValue = a.substr(eq + 1);
                a = a.substr(0, eq);
                hasInline = true;
            }
        }
        auto take = [&](const std::string& opt) -> std::string {
            // An inline value counts even when it is empty: --data-dir= does not take the next
            // argument but fails the check for an empty folder.
            if (hasInline) return inlineValue;
            return value(i, opt);
        };
        auto noValue = [&](const std::string& opt) {
            if (hasInline) throw OptionsError(fmt::format("option {0} takes no value", opt));
        };
        if (a == "--help" || a == "-h") {
            noValue(a);
            o.help = true;
        } else if (a == "--version") {
            noValue(a);
            o.version = true;
        } else if (a == "--data-dir") {
            o.dataDir = take(a);
            // An empty name has to be refused here, because further on an empty string stands for
            // an option not given: RunSaveTool would take the default folder, and RunGame would
            // pass over an empty script or screenshot name.
            if (o.dataDir.empty()) throw OptionsError("option --data-dir needs a folder");
        } else if (a == "--seed") {
            const std::string v = take(a);
            uint32_t s = 0;
            if (!ParseInt(v, s)) throw OptionsError(fmt::format("--seed: '{0}' is not a whole number from 0 to 4294967295", v));
            // The seed is optional rather than zero by default, so --seed 0 does seed the
            // generator.
            o.seed = s;
        } else if (a == "--size") {
            const std::string v = take(a);
            const auto x = v.find_first_of("xX");
            int w = 0, h = 0;
            constexpr int lo = DesktopWindow::kSmallestSide, hi = 16384;
            // The search for the x is tested first, as the two cuts rely on it: 540x960 splits
            // into 540 and 960, while 540x960x2 leaves "960x2", which is no number.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                w < lo || h < lo || w > hi || h > hi)
                throw OptionsError(
                    fmt::format("--size: '{0}' is not WIDTHxHEIGHT ({1} to {2} pixels each)", v, lo, hi));
            o.width = w;
            o.height = h;
            o.sizeGiven = true;
        } else if (a == "--fullscreen") {
            noValue(a);
            o.fullscreen = true;
        } else if (a == "--mute") {
            noValue(a);
            o.mute = true;
        } else if (a == "--dev") {
            noValue(a);
            o.dev = true;
        } else if (a == "--headless") {
            noValue(a);
            o.headless = true;
        } else if (a == "--seconds") {
            const std::string v = take(a);
            double s = 0;
            if (!ParseDouble(v, s) || s <= 0 || s > 1e7)
                throw OptionsError(fmt::format("--seconds: '{0}' is not a positive number of seconds", v));
            o.seconds = s;
            // Tells a length asked for from the default one: without it RunGame steps 60 frames
            // when headless, and lets a window run until it is closed.
            o.secondsGiven = true;
        } else if (a == "--script") {
            o.scriptFile = take(a);
            if (o.scriptFile.empty()) throw OptionsError("option --script needs a file");
        } else if (a == "--screenshot") {
            o.screenshotFile = take(a);
            if (o.screenshotFile.empty()) throw OptionsError("option --screenshot needs a file");
        } else if (a == "--screenshots") {
            o.screenshotsDir = take(a);
            if (o.screenshotsDir.empty()) throw OptionsError("option --screenshots needs a folder");
        } else if (a == "--gallery") {
            o.galleryDir = take(a);
            if (o.galleryDir.empty()) throw OptionsError("option --gallery needs a folder");
        } else if (a == "--backups") {
            noValue(a);
            o.listBackups = true;
        } else if (a == "--restore") {
            o.restoreName = take(a);
            if (o.restoreName.empty()) throw OptionsError("option --restore needs the name of a backup (see --backups)");
        } else if (a == "--export") {
            o.exportFile = take(a);
            if (o.exportFile.empty()) throw OptionsError("option --export needs a file");
        } else if (a == "--import") {
            o.importFile = take(a);
            if (o.importFile.empty()) throw OptionsError("option --import needs a file");
        } else if (a == "--frame-bench") {
            const std::string v = take(a);
            if (!ParseInt(v, o.frameBench) || o.frameBench < 1 || o.frameBench > 1000000)
                throw OptionsError(fmt::format("--frame-bench: '{0}' is not a number of frames from 1 to 1000000", v));
        } else if (a == "--verbose") {
            noValue(a);
            o.verbose = true;
        } else if (a.rfind("-", 0) == 0) {
            // Quotes the argument as it was typed, with any =value that was cut from `a`.
            throw OptionsError(fmt::format("unknown option '{0}' (try --help)", args[i]));
        } else {
            throw OptionsError(fmt::format("unexpected argument '{0}' (try --help)", args[i]));
        }
    }
    // Counted after the loop, so the order of the options does not matter: --backups with --export
    // FILE makes 2 and is refused, where RunSaveTool would have run only the first it tests for.
    // The same tool given twice counts once.
    const int tools = (o.listBackups ? 1 : 0) + (o.restoreName.empty() ? 0 : 1) + (o.exportFile.empty() ? 0 : 1) +
                      (o.importFile.empty() ? 0 : 1);
    if (tools > 1) throw OptionsError("--backups, --restore, --export and --import go one at a time");
    // The benchmark opens popups nobody earned: a developer's run, in the real frame loop of a window.
    if (o.frameBench > 0 && !o.dev) throw OptionsError("--frame-bench needs --dev");
    // RunGame starts the benchmark only on the way to its real-time loop; a headless run, or one
    // counted out in frames, would pass it by.
    if (o.frameBench > 0 && (o.headless || o.secondsGiven))
        throw OptionsError("--frame-bench runs in a window until it is done: not with --headless or --seconds");
    return o;
}

// The message quotes words of the script, so it goes through PrintableText whole. The line number
// is in the text and also kept on its own; RunGame puts the file's name in front.
ScriptError::ScriptError(int line, const std::string& message)
    : std::runtime_error(engine::PrintableText(fmt::format("line {0}: {1}", line, message))), line_(line) {}

std::string ReadScriptFile(const std::string& path) {
    // Made before the file is opened, so that nothing done for the name comes between a failed
    // call and the reading of errno.
    const std::string name = engine::PrintableText(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw OptionsError(fmt::format("cannot read the script '{0}': {1}", name, std::strerror(errno)));
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks about the open descriptor, not the path, so what is checked is the very file that is
    // read.
    if (::fstat(fd, &st) != 0)
        throw OptionsError(fmt::format("cannot read the script '{0}': {1}", name, std::strerror(errno)));
    if (S_ISDIR(st.st_mode)) throw OptionsError(fmt::format("the script '{0}' is a folder, not a file", name));
    // A pipe is let through, so a script may come straight from another program.
    if (!S_ISREG(st.st_mode) && !S_ISFIFO(st.st_mode))
        throw OptionsError(fmt::format("the script '{0}' is a device, not a file", name));
    // Shared by the two size checks. The shift by 20 turns bytes into whole megabytes of 1048576.
    const auto tooLarge = [&] {
        return OptionsError(fmt::format("the script '{0}' is larger than {1} MB", name, kScriptMaxBytes >> 20));
    };
    // A plain file that is too large is refused before any of it is read. A pipe has no size to
    // ask for, so the loop below counts as well, which also covers a file that grows meanwhile.
    if (S_ISREG(st.st_mode) && static_cast<std::size_t>(st.st_size) > kScriptMaxBytes) throw tooLarge();
    std::string text;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A signal came before any byte was read: that is no error, and the read is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw OptionsError(fmt::format("cannot read the script '{0}': {1}", name, std::strerror(errno)));
        if (n == 0) break;
        // Tested before the append, so the text never grows past the limit; a script of exactly
        // that size is taken.
        if (text.size() + static_cast<std::size_t>(n) > kScriptMaxBytes) throw tooLarge();
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

// The names a `dev` line of a script may use. ParseScript's error message lists them by hand, so a
// change here needs one there.
const std::vector<std::string>& DevHookNames() {
    static const std::vector<std::string> names = {"AddCoin", "AddPet", "AddPresident", "ShowPet", "AddLevel"};
    return names;
}

// Reads one `TIME ACTION ARGS` a line. The first bad line throws and no partial list is returned;
// a text of blank lines and comments gives an empty list.
std::vector<ScriptAction> ParseScript(const std::string& text) {
    std::vector<ScriptAction> out;
    // A byte order mark (as some editors save UTF-8) is not part of the first line.
    std::istringstream in(text.starts_with("\xEF\xBB\xBF") ? text.substr(3) : text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        // Counted before blank lines and comments are skipped, so the number in an error is the
        // one an editor shows.
        ++lineNo;
        // A # starts a comment wherever it stands, so no name in a script can hold one.
        if (const auto hash = raw.find('#'); hash != std::string::npos) raw = raw.substr(0, hash);
        const std::string line = Trim(raw);
        if (line.empty()) continue;
        std::istringstream words(line);
        std::string timeWord, action;
        words >> timeWord >> action;
        ScriptAction a;
        a.line = lineNo;
        if (!ParseDouble(timeWord, a.time) || a.time < 0)
            throw ScriptError(lineNo, fmt::format("'{0}' is not a time in seconds", timeWord));
        if (action.empty()) throw ScriptError(lineNo, "an action is missing after the time");
        std::string rest;
        // The arguments are kept in two forms: `rest` with its inner spaces, for names such as
        // those of tap and key, and `argv` cut into words, for actions that count them.
        std::getline(words, rest);
        rest = Trim(rest);
        std::istringstream args(rest);
        std::vector<std::string> argv;
        for (std::string w; args >> w;) argv.push_back(w);

        if (action == "drag") {
            a.kind = ScriptAction::Kind::Drag;
            if (argv.size() != 2) throw ScriptError(lineNo, "drag needs two cell indexes: drag FROM TO");
            if (!ParseInt(argv[0], a.from) || !ParseInt(argv[1], a.to) || a.from < 0 || a.from > 15 || a.to < 0 ||
                a.to > 15)
                throw ScriptError(lineNo, "drag cells must be whole numbers from 0 to 15");
        } else if (action == "tap") {
            a.kind = ScriptAction::Kind::Tap;
            if (rest.empty()) throw ScriptError(lineNo, "tap needs the name of a scene object");
            a.name = rest;
        } else if (action == "focus") {
            if (argv.size() != 1 || (argv[0] != "in" && argv[0] != "out"))
                throw ScriptError(lineNo, "focus takes 'in' or 'out'");
            a.kind = argv[0] == "in" ? ScriptAction::Kind::FocusIn : ScriptAction::Kind::FocusOut;
        } else if (action == "quit") {
            if (!argv.empty()) throw ScriptError(lineNo, "quit takes no arguments");
            a.kind = ScriptAction::Kind::Quit;
        } else if (action == "set") {
            // set NAME VALUE: the name may hold spaces, the value is the last word.
            a.kind = ScriptAction::Kind::Set;
            if (argv.size() < 2) throw ScriptError(lineNo, "set needs a control's name and a value: set MusicVolume 40");
            if (!ParseInt(argv.back(), a.value) || a.value < 0 || a.value > 100)
                throw ScriptError(lineNo, "set takes a whole number from 0 to 100");
            // `rest` ends with the value, so cutting off its length leaves the name: "Music Volume
            // 40" less 2 characters is "Music Volume ", trimmed to "Music Volume".
            a.name = Trim(rest.substr(0, rest.size() - argv.back().size()));
        } else if (action == "dev") {
            a.kind = ScriptAction::Kind::Dev;
            const auto& hooks = DevHookNames();
            // The count is tested first, so argv[0] exists when it is looked up. Whether the run
            // may use these hooks at all is for RunGame to decide, by --dev.
            if (argv.size() != 1 || std::find(hooks.begin(), hooks.end(), argv[0]) == hooks.end())
                throw ScriptError(lineNo, "dev takes one of AddCoin, AddPet, AddPresident, ShowPet, AddLevel");
            a.name = argv[0];
        } else if (action == "key") {
            a.kind = ScriptAction::Kind::Key;
            if (rest.empty()) throw ScriptError(lineNo, "key needs the name of a key: key Escape");
            // Looked up here although only the name is kept: a misspelt key then stops the program
            // before the game starts, not in the middle of a run.
            if (engine::KeyFromName(rest) == engine::KeyCode::None)
                throw ScriptError(lineNo, fmt::format("key: '{0}' is not a key the game knows", rest));
            a.name = rest;
        } else {
            throw ScriptError(lineNo, fmt::format("unknown action '{0}'", action));
        }
        out.push_back(std::move(a));
    }
    // Lines may stand in any order of time. The sort is stable, so actions at the same time keep
    // the order of the file: a tap and a quit both at 2 still run tap first.
    std::stable_sort(out.begin(), out.end(), [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
    return out;
}
