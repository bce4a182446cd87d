// The game against a hostile world: killed at random moments while it plays
// and saves, and started on damaged, foreign, oversized, read-only or full
// stores. Whatever happens, the store opens afterwards, every record in it
// parses, and nothing that was saved before is lost or changed.
//
//   PRESIDIUM_KILLS=N   kill rounds (default 20, as CI runs it; the long form 200)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include "E2eFixture.h"
#include "content/GameMain.h"
#include "screens/SaveNotice.h"
#include "foundation/Settings.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/Json.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StoreBackup.h"
#include "platform/storage/StorageTestUtil.h"
#include "soak_play.h"

extern char** environ;

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSeqKey = "FAULT_SEQ";

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Hex(std::size_t h) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%zx", h);
    return buf;
}

// Every theme's record key.
std::vector<std::string> RecordKeys() {
    std::vector<std::string> keys;
    const auto themes = ModelAssets::LoadThemes(ModelAssets::DefaultDir() / ModelAssets::kThemesFile);
    for (const auto& t : themes->Themes())
        keys.push_back(t->dataName);
    return keys;
}

// Opens the store in `dir` and checks that every record in it parses; returns
// the first fault, empty when there is none. `seen` receives every entry.
std::string CheckStore(const fs::path& dir, std::map<std::string, engine::PrefValue>* seen = nullptr) {
    std::unique_ptr<engine::PrefsStore> store;
    try {
        store = engine::PrefsStore::Open(dir);
    } catch (const std::exception& e) {
        return std::string("the store does not open: ") + e.what();
    }
    for (const std::string& key : store->Keys()) {
        const engine::PrefValue& v = *store->Find(key);
        if (seen) (*seen)[key] = v;
        const auto* text = std::get_if<std::string>(&v);
        if (!text || text->empty()) continue;
        if ((*text)[0] == '{' && !nlohmann::json::accept(*text)) return "entry " + key + " is not JSON";
    }
    for (const std::string& key : RecordKeys()) {
        const engine::PrefValue* v = store->Find(key);
        if (!v) continue;
        // An entry of another kind reads as no record; it is left as it was.
        const auto* text = std::get_if<std::string>(v);
        if (!text) continue;
        try {
            GameData d;
            engine::FromJsonText(*text, d);
        } catch (const std::exception& e) {
            return "record " + key + " does not parse: " + e.what();
        }
    }
    return {};
}

// This test binary run again as a child process in one of the modes below.
struct Child {
    pid_t pid = -1;
    int fd = -1; // the child's reports, one line each
    std::string buffered;

    // Reads what has arrived; waits at most `ms` for something.
    void Drain(int ms) {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0) {
            char buf[4096];
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n <= 0) break;
            buffered.append(buf, static_cast<std::size_t>(n));
            ms = 0;
        }
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        std::istringstream in(buffered);
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        // A line cut by the kill is not a report.
        if (!buffered.empty() && buffered.back() != '\n' && !out.empty()) out.pop_back();
        return out;
    }
    // Kills (when asked) and reaps the child; the raw wait status.
    int Finish(bool kill) {
        if (kill) ::kill(pid, SIGKILL);
        int status = 0;
        for (;;) {
            Drain(10);
            const pid_t r = ::waitpid(pid, &status, WNOHANG);
            if (r == pid || r < 0) break;
        }
        Drain(0);
        ::close(fd);
        return status;
    }
};

Child Spawn(const std::string& mode, const fs::path& dir, uint32_t seed) {
    int p[2];
    if (::pipe(p) != 0) std::abort();
    ::fcntl(p[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    env.push_back("PRESIDIUM_FAULT_CHILD=" + mode);
    env.push_back("PRESIDIUM_FAULT_DIR=" + dir.string());
    env.push_back("PRESIDIUM_FAULT_FD=" + std::to_string(p[1]));
    env.push_back("PRESIDIUM_FAULT_SEED=" + std::to_string(seed));
    std::vector<char*> envp;
    for (auto& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=FaultChild.DISABLED_Run";
    std::string disabled = "--gtest_also_run_disabled_tests";
    std::string brief = "--gtest_brief=1";
    char* argv[] = {self.data(), filter.data(), disabled.data(), brief.data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(p[0]);
        const int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::execve(argv[0], argv, envp.data());
        ::_exit(127);
    }
    ::close(p[1]);
    ::fcntl(p[0], F_SETFL, O_NONBLOCK);
    return Child{pid, p[0], {}};
}

GameOptions ChildOptions(const fs::path& dir) {
    GameOptions o;
    o.dataDir = dir.string();
    o.headless = true;
    return o;
}

void Report(int fd, const std::string& line) {
    const std::string l = line + "\n";
    (void)!::write(fd, l.data(), l.size());
}

// The child's side of the kill test: plays, every frame with a new sequence
// number that the frame's own commit takes to the file at its end, reporting
// each commit once its frame has returned.
// A quiet game without drawing in `dir`, for a child to play.
std::unique_ptr<GameSession> ChildSession(const fs::path& dir) {
    engine::Log::SetQuiet(true);
    GameSession::Extra extra;
    extra.nullDevice = true;
    return std::make_unique<GameSession>(ChildOptions(dir), std::move(extra));
}

void PlayAndSaveUntilKilled(const fs::path& dir, int fd, uint32_t seed) {
    auto game = ChildSession(dir);
    GameSession& session = *game;
    soak::RandomPlay play(seed);
    // Focus changes would commit the store behind the reports' back.
    play.changeFocus = false;
    std::mt19937 rng(seed);
    int seq = IPlayerPrefs::GetInt(kSeqKey, 0);
    const auto start = std::chrono::steady_clock::now();
    // A parent that died leaves no child running for long.
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        play.BeforeFrame(session.app());
        IPlayerPrefs::SetInt(kSeqKey, ++seq);
        // Now and then the explicit flush the way out uses, in the middle of play.
        if (rng() % 8 == 0) IPlayerPrefs::Save();
        session.Step();
        // A commit that could not land yet is tried again next frame.
        if (IPlayerPrefs::Store().HasPendingChanges()) continue;
        const std::string key = ThemeResource::Require().CurrentTheme()->dataName;
        Report(fd, std::to_string(seq) + " " + key + " " +
                       Hex(std::hash<std::string>{}(IPlayerPrefs::GetString(key))));
    }
}

// The child's side of the freshness kill test: plays as a player would, with
// nothing but the game's own saving, and reports after every frame its game
// time and, when it changed, the running record's text (as a hash) and key.
void PlayFocusedUntilKilled(const fs::path& dir, int fd, uint32_t seed) {
    auto game = ChildSession(dir);
    GameSession& session = *game;
    soak::RandomPlay play(seed);
    play.changeFocus = false; // focused play: no flush on a focus change helps
    std::string lastKey;
    std::size_t lastHash = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
        play.BeforeFrame(session.app());
        session.Step();
        const std::string t = fmt::format("{:.4f}", engine::Time::time());
        Game* game = Game::Instance();
        const auto running = game && game->SubGame() ? game->SubGame()->GameData() : nullptr;
        if (!running) {
            Report(fd, t);
            continue;
        }
        const std::string key = ThemeResource::Require().CurrentTheme()->dataName;
        const std::size_t hash = std::hash<std::string>{}(engine::ToJsonText(*running));
        if (key == lastKey && hash == lastHash) {
            Report(fd, t);
            continue;
        }
        lastKey = key;
        lastHash = hash;
        Report(fd, t + " " + key + " " + Hex(hash));
    }
}

} // namespace

// Only ever run by the tests below, as a child process.
TEST(FaultChild, DISABLED_Run) {
    const char* mode = std::getenv("PRESIDIUM_FAULT_CHILD");
    const char* dir = std::getenv("PRESIDIUM_FAULT_DIR");
    const char* fd = std::getenv("PRESIDIUM_FAULT_FD");
    const char* seed = std::getenv("PRESIDIUM_FAULT_SEED");
    if (!mode || !dir || !fd) GTEST_SKIP() << "run by the fault tests only";
    if (std::string(mode) == "play")
        PlayAndSaveUntilKilled(dir, std::atoi(fd),
                               static_cast<uint32_t>(std::strtoul(seed ? seed : "1", nullptr, 10)));
    if (std::string(mode) == "focused")
        PlayFocusedUntilKilled(dir, std::atoi(fd),
                               static_cast<uint32_t>(std::strtoul(seed ? seed : "1", nullptr, 10)));
    if (std::string(mode) == "run") {
        // The game as its command line runs it, for long, and leaves as the program does.
        GameOptions o = ChildOptions(dir);
        o.secondsGiven = true;
        o.seconds = 100000;
        Report(std::atoi(fd), "ready");
        const int status = RunGame(o, GameExit::Quick);
        std::fflush(nullptr);
        ::_exit(status == 0 ? 3 : status); // a quick exit never returns from a run that saved
    }
}

// Killed at random moments of focused play (drags, merges, upgrades, taps on any
// button, the world map's travel included), the store holds each nation's
// running record as it was at most a second of game time before the kill.
TEST_F(GameTest, KilledInPlayTheStoredRecordIsNeverMoreThanASecondOld) {
    const char* env = std::getenv("PRESIDIUM_KILLS");
    const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 20;
    WithStore([] {
        PlayedBefore();
        Settings::SetFirstPlay(true);
    });
    std::mt19937 rng(20270102);
    double worst = 0, played = 0;
    int reports = 0, cutShort = 0;
    for (int round = 1; round <= kills; ++round) {
        // The records as the round finds them: one still stored after the round
        // changed it is a round's progress lost.
        std::map<std::string, engine::PrefValue> before;
        ASSERT_EQ(CheckStore(dir_, &before), "") << "round " << round;
        Child child = Spawn("focused", dir_, static_cast<uint32_t>(1000 + round));
        for (int i = 0; i < 1000 && child.Lines().empty(); ++i)
            child.Drain(20);
        // Anywhere in the first seconds of play (minutes of game time).
        const auto killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(100 + rng() % 1400);
        while (std::chrono::steady_clock::now() < killAt)
            child.Drain(10);
        const int status = child.Finish(true);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the child ended by itself (status " << status << ")";
        // Each state of the running record: its key, hash and the game time it was first seen.
        struct State {
            double since;
            std::string key, hash;
        };
        std::vector<State> states;
        double last = 0;
        for (const std::string& line : child.Lines()) {
            std::istringstream in(line);
            State s{};
            in >> s.since >> s.key >> s.hash;
            last = s.since;
            if (!s.key.empty()) states.push_back(s);
        }
        std::map<std::string, engine::PrefValue> entries;
        const std::string fault = CheckStore(dir_, &entries);
        ASSERT_TRUE(fault.empty()) << "round " << round << ": " << fault;
        played += last;
        if (states.empty()) continue;
        reports += static_cast<int>(states.size());
        const std::string key = states.back().key;
        const auto* text = std::get_if<std::string>(&entries[key]);
        ASSERT_TRUE(text) << "round " << round << ": no record under " << key;
        const std::string stored = Hex(std::hash<std::string>{}(*text));
        // The stored record was the running one until the next state of that key replaced it.
        std::optional<double> age;
        for (std::size_t i = states.size(); i-- > 0;) {
            if (states[i].key != key || states[i].hash != stored) continue;
            age = 0;
            for (std::size_t j = i + 1; j < states.size(); ++j)
                if (states[j].key == key) {
                    age = last - states[j].since;
                    break;
                }
            break;
        }
        if (!age) {
            // A record the child never reported: either the one the round found
            // (nothing of the round reached the file), or one committed in the
            // frame the kill cut short, after its commit and before its report.
            const auto* found = std::get_if<std::string>(&before[key]);
            const bool unchanged = found && Hex(std::hash<std::string>{}(*found)) == stored;
            ASSERT_FALSE(unchanged) << "round " << round << ": the stored record is the one the round began with, "
                                    << last << " s of game time old";
            age = 0;
            ++cutShort;
        }
        worst = std::max(worst, *age);
        // A second, and the frame the kill may have cut short.
        ASSERT_LE(*age, 1.0 + 2.0 / 60.0) << "round " << round << ": the stored record is " << *age
                                          << " s of game time old";
    }
    std::printf("kills in play: %d, %d states of the running record seen over %.0f s of game time, the stored "
                "record at most %.3f s of game time old (%d of the kills fell between a frame's commit and its "
                "report)\n",
                kills, reports, played, worst, cutShort);
}

// A quit signal ends the game the normal way: the running record written, the
// store flushed and closed (its log folded into the file), exit status 0.
TEST_F(GameTest, AQuitSignalEndsTheGameNormallyWithItsRecordStored) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        fs::remove_all(dir_);
        GameData seed = RecordWith({{0, 3}, {1, 3}, {2, 3}});
        WithStore([&] {
            PlayedBefore();
            IPlayerPrefs::Set(firstTheme_, seed);
        });
        Child child = Spawn("run", dir_, 1);
        for (int i = 0; i < 500 && child.Lines().empty(); ++i)
            child.Drain(20);
        ASSERT_FALSE(child.Lines().empty()) << "the child did not start";
        // Well into play (headless runs thousands of times faster than real time).
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ::kill(child.pid, signal);
        const int status = child.Finish(false);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_FALSE(fs::exists(dir_ / (std::string(engine::PrefsStore::kFileName) + "-wal")) &&
                     fs::file_size(dir_ / (std::string(engine::PrefsStore::kFileName) + "-wal")) > 0)
            << "the store was not closed the normal way";
        auto stored = StoredRecord();
        ASSERT_NE(stored, nullptr);
        EXPECT_GT(stored->Coin().Value(), 1000.0) << "the coins of the run were not stored";
    }
}

// The program leaves without freeing what it holds: before that, the way out
// has closed the store and written every picture queued for the disk, so a
// process ended right after it loses nothing of either.
TEST_F(GameTest, TheWayOutClosesTheStoreAndWritesTheQueuedPicturesFirst) {
    GameData seed = RecordWith({{0, 3}, {1, 3}});
    seed.SetCoin(SecuredDouble(1234));
    WithStore([&] {
        PlayedBefore();
        IPlayerPrefs::Set(firstTheme_, seed);
    });
    const fs::path cache = dir_ / "pictures";
    GameSession::Extra extra;
    extra.pictureCacheDir = cache;
    session_ = std::make_unique<GameSession>(Options(), std::move(extra));
    session_->Step(); // a start: its pictures are queued for the disk
    session_->FinishAndClose();
    EXPECT_FALSE(IPlayerPrefs::IsOpen());
    EXPECT_FALSE(fs::exists(dir_ / (std::string(engine::PrefsStore::kFileName) + "-wal")));
    // The data folder is free for the next process while this one still holds everything else.
    auto stored = StoredRecord();
    ASSERT_NE(stored, nullptr);
    EXPECT_GE(stored->Coin().Value(), 1234.0);
    int entries = 0, partial = 0;
    for (const auto& e : fs::recursive_directory_iterator(cache)) {
        entries += e.path().extension() == ".pic";
        partial += e.path().filename().string().starts_with(".tmp");
    }
    EXPECT_GT(entries, 10) << "the start's pictures were not all on disk";
    EXPECT_EQ(partial, 0);
    // Destroyed the normal way afterwards (a run inside a process that goes on).
    session_.reset();
}

TEST_F(GameTest, KilledAtRandomMomentsTheStoreKeepsEveryCompletedSave) {
    const char* env = std::getenv("PRESIDIUM_KILLS");
    const int kills = env && std::atoi(env) > 0 ? std::atoi(env) : 20;
    WithStore([] { Settings::SetFirstPlay(true); });
    std::mt19937 rng(20240601);
    int survived = 0, duringStart = 0, commitsSeen = 0, inFlightLanded = 0;
    for (int round = 1; round <= kills; ++round) {
        Child child = Spawn("play", dir_, static_cast<uint32_t>(round));
        // A quarter of the kills land anywhere from the start on (loading, the first
        // frames); the rest while the game plays and saves.
        if (rng() % 4 == 0) {
            child.Drain(static_cast<int>(rng() % 400));
        } else {
            for (int i = 0; i < 1000 && child.Lines().empty(); ++i)
                child.Drain(20);
            child.Drain(static_cast<int>(rng() % 150));
        }
        const int status = child.Finish(true);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "round " << round << ": the child ended by itself (status " << status << ")";
        const auto lines = child.Lines();
        if (lines.empty()) ++duringStart;
        commitsSeen += static_cast<int>(lines.size());

        std::map<std::string, engine::PrefValue> entries;
        const std::string fault = CheckStore(dir_, &entries);
        ASSERT_TRUE(fault.empty()) << "round " << round << ": " << fault;
        if (!lines.empty()) {
            std::istringstream last(lines.back());
            long long seq = 0;
            std::string key, hash;
            last >> seq >> key >> hash;
            const auto* stored = std::get_if<std::int64_t>(&entries[kSeqKey]);
            ASSERT_TRUE(stored) << "round " << round << ": no sequence number stored";
            // The last reported commit, or the one the kill interrupted after it had landed.
            ASSERT_GE(*stored, seq) << "round " << round
                                    << ": the store is older than its last completed save";
            ASSERT_LE(*stored, seq + 1) << "round " << round;
            if (*stored == seq) {
                const auto* text = std::get_if<std::string>(&entries[key]);
                ASSERT_TRUE(text) << "round " << round << ": record " << key << " missing";
                EXPECT_EQ(Hex(std::hash<std::string>{}(*text)), hash)
                    << "round " << round << ": the record differs from the one saved";
            } else {
                ++inFlightLanded;
            }
        }
        ++survived;
    }
    std::printf("kills: %d of %d survived (%d during start-up, %d commits reported, %d interrupted commits "
                "landed whole); records lost: 0\n",
                survived, kills, duringStart, commitsSeen, inFlightLanded);
}

// ---- Hostile stores, in this process.

namespace {

bool LogHas(const engine::LogCapture& log, const std::string& text, engine::LogLevel level) {
    for (const auto& e : log.Entries())
        if (e.level == level && e.message.find(text) != std::string::npos) return true;
    return false;
}

} // namespace

class HostileStoreTest : public GameTest {
  protected:
    fs::path File() const { return dir_ / engine::PrefsStore::kFileName; }

    // A real store of a few seconds of play, closed.
    void MakePlayedStore() {
        WithStore([] { Settings::SetFirstPlay(true); });
        Start();
        session_->StepSeconds(6);
        Stop();
    }

    // The start must fail with a message for the player, and leave the file untouched.
    std::string ExpectStartRefused() {
        const std::size_t before = std::hash<std::string>{}(ReadBytes(File()));
        std::string message;
        try {
            Start();
            ADD_FAILURE() << "the game started on this store";
        } catch (const GameStartError& e) {
            message = e.what();
        }
        session_.reset();
        EXPECT_FALSE(message.empty());
        EXPECT_EQ(std::hash<std::string>{}(ReadBytes(File())), before) << "the refused store was changed";
        return message;
    }
};

namespace {
// Lets a mount made over the test's folder go, however the test ends.
struct Unmount {
    fs::path dir;
    bool active = false;
    ~Unmount() {
        if (active) ::umount2(dir.c_str(), MNT_DETACH);
    }
};
} // namespace

TEST_F(HostileStoreTest, DamagedOrForeignFilesAreRefusedByNameAndLeftAsTheyAre) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* expect; // in the message
    };
    const Case cases[] = {
        {"truncated",
         [](const fs::path& f) {
             const std::string bytes = ReadBytes(f);
             WriteBytes(f, bytes.substr(0, bytes.size() / 2 + 100));
         },
         "damaged"},
        {"garbage",
         [](const fs::path& f) {
             std::mt19937 rng(7);
             std::string bytes(65536, '\0');
             for (char& c : bytes)
                 c = static_cast<char>(rng());
             WriteBytes(f, bytes);
         },
         "damaged"},
        {"another program's table of the same name",
         [](const fs::path& f) {
             fs::remove(f);
             sqlite3* db = nullptr;
             sqlite3_open(f.c_str(), &db);
             sqlite3_exec(db,
                          "CREATE TABLE prefs(id INTEGER PRIMARY KEY, name TEXT, score REAL);"
                          "INSERT INTO prefs(name, score) VALUES('someone', 3.5);",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "not a Presidium preference store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MakePlayedStore();
        // The write-ahead log is folded into the file when the store closes.
        ASSERT_FALSE(fs::exists(dir_ / "prefs.sqlite3-wal") && fs::file_size(dir_ / "prefs.sqlite3-wal") > 0);
        engine::backups::Write(dir_, File(), std::chrono::system_clock::now());
        c.make(File());
        const std::string message = ExpectStartRefused();
        EXPECT_NE(message.find(c.expect), std::string::npos) << message;
        EXPECT_NE(message.find(File().string()), std::string::npos)
            << "the message names the file: " << message;
        // and how its backups bring the game back
        EXPECT_NE(message.find("--data-dir " + dir_.string() + " --backups"), std::string::npos) << message;
        EXPECT_NE(message.find("--restore NAME"), std::string::npos) << message;
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(HostileStoreTest, OtherTablesBesideTheStoreAreKept) {
    {
        sqlite3* db = nullptr;
        sqlite3_open(File().c_str(), &db);
        sqlite3_exec(db, "CREATE TABLE notes(t TEXT); INSERT INTO notes VALUES('keep me');", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    }
    WithStore([] { Settings::SetFirstPlay(true); });
    Start();
    session_->StepSeconds(3);
    Stop();
    EXPECT_EQ(CheckStore(dir_), "");
    sqlite3* db = nullptr;
    sqlite3_open(File().c_str(), &db);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT t FROM notes", -1, &q, nullptr);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)), "keep me");
    sqlite3_finalize(q);
    sqlite3_close(db);
}

TEST_F(HostileStoreTest, EntriesOfTheWrongKindReadAsAbsentAndSparTheRest) {
    const auto keys = RecordKeys();
    ASSERT_GE(keys.size(), 2u);
    GameData other = RecordWith({{0, 5}, {3, 2}});
    other.level = 4;
    const std::string otherText = engine::ToJsonText(other);
    WithStore([&] {
        auto& s = IPlayerPrefs::Store();
        s.Set("FIRST_PLAY", std::string("yes"));
        s.Set("soundmode", 0.5);
        s.Set("sfxmode", std::string("loud"));
        s.Set(ThemeResource::CURRENT_THEME, std::int64_t{1} << 40);
        s.Set(keys[0], std::int64_t{42});
        s.Set("FIRST_DAY", std::int64_t{5});
        s.Set("PrivacyStatement", 2.5);
        s.Set("RATED", std::string("{\"not\":\"a number\"}"));
        s.Set(keys[1], otherText);
    });
    Start();
    session_->StepSeconds(5);
    // A running game, then a clean stop.
    EXPECT_FALSE(session_->hasQuit());
    Stop();
    std::map<std::string, engine::PrefValue> entries;
    ASSERT_EQ(CheckStore(dir_, &entries), "");
    // The other theme's record is untouched.
    EXPECT_EQ(std::get<std::string>(entries[keys[1]]), otherText);
}

TEST_F(HostileStoreTest, TenMegabytesUnderARecordKeyAreSetAsideOrRead) {
    const std::string key = RecordKeys()[0];
    struct Case {
        const char* what;
        std::string text;
        bool parses;
    };
    std::string padded = engine::ToJsonText(RecordWith({{1, 3}, {2, 3}}));
    padded.insert(1, "\"padding\":\"" + std::string(10 << 20, 'p') + "\",");
    const Case cases[] = {{"not JSON", std::string(10 << 20, 'x'), false}, {"padded record", padded, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WithStore([&] {
            Settings::SetFirstPlay(true);
            IPlayerPrefs::SetString(key, c.text);
        });
        engine::LogCapture log;
        Start();
        session_->StepSeconds(2);
        EXPECT_FALSE(session_->hasQuit());
        if (c.parses) {
            auto live = Game::Instance()->SubGame()->GameData();
            ASSERT_TRUE(live);
            EXPECT_EQ(live->board->data[1]->Value(), 3);
        } else {
            EXPECT_TRUE(LogHas(log, key, engine::LogLevel::Error)) << "the damaged record is reported";
            // The text is kept beside the store, byte for byte.
            bool kept = false;
            for (const auto& e : fs::directory_iterator(dir_))
                if (e.path().filename().string().rfind("corrupt-", 0) == 0)
                    kept = ReadBytes(e.path()) == c.text;
            EXPECT_TRUE(kept) << "the damaged text is set aside";
        }
        Stop();
        EXPECT_EQ(CheckStore(dir_), "");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
}

TEST_F(HostileStoreTest, AReadOnlyDataFolderStopsTheStartWithAMessage) {
    MakePlayedStore();
    const std::size_t before = std::hash<std::string>{}(ReadBytes(File()));
    ReadOnlyFolder readOnly(dir_);
    if (!readOnly.active()) GTEST_SKIP() << "cannot make a folder read-only here";
    std::string message;
    try {
        Start();
    } catch (const GameStartError& e) {
        message = e.what();
    }
    const bool started = session_ != nullptr;
    session_.reset();
    readOnly.Release();
    EXPECT_FALSE(started) << "the game started on a folder it cannot save to";
    EXPECT_NE(message.find(dir_.string()), std::string::npos) << message;
    EXPECT_EQ(std::hash<std::string>{}(ReadBytes(File())), before);
    EXPECT_EQ(CheckStore(dir_), "");
}

TEST_F(HostileStoreTest, AFullDiskFailsSavesLoudlyWhileTheGameRunsAndKeepsTheLastSave) {
    // A tiny file system of its own where one can be mounted, else a file-size limit.
    const bool tmpfs = ::geteuid() == 0 && ::mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=256k") == 0;
    Unmount unmount{dir_, tmpfs};
    WithStore([] {
        Settings::SetFirstPlay(true);
        IPlayerPrefs::SetInt(kSeqKey, 0);
    });
    Start();
    session_->StepSeconds(1);
    IPlayerPrefs::SetInt(kSeqKey, 1);
    IPlayerPrefs::Save();
    const std::string key = ThemeResource::Require().CurrentTheme()->dataName;
    std::string lastSaved = IPlayerPrefs::GetString(key);

    rlimit oldLimit{};
    ::getrlimit(RLIMIT_FSIZE, &oldLimit);
    auto* oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    if (tmpfs) {
        // Fill what is left of it.
        std::ofstream filler(dir_ / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    } else {
        std::uintmax_t biggest = 32768;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.is_regular_file()) biggest = std::max(biggest, fs::file_size(e.path()));
        rlimit limit = oldLimit;
        limit.rlim_cur = biggest + 8192;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }

    int refused = 0, saved = 0, lastSeq = 1, noticeFrames = 0;
    std::string refusal, atEnd;
    bool pendingAtEnd = true;
    {
        engine::LogCapture log;
        engine::Log::SetQuiet(true);
        for (int seq = 2; seq < 200; ++seq) {
            session_->StepSeconds(0.25);
            if (const SaveNotice* notice = Find<SaveNotice>(); notice && notice->banner->activeSelf()) {
                ++noticeFrames;
                // A file-size limit is no full disk: the line says only that progress can't be saved.
                EXPECT_EQ(TextOf(notice->text),
                          tmpfs ? "Progress can't be saved: the disk is full" : "Progress can't be saved");
            }
            IPlayerPrefs::SetInt(kSeqKey, seq);
            try {
                IPlayerPrefs::Save();
                ++saved;
                lastSeq = seq;
                lastSaved = IPlayerPrefs::GetString(key);
            } catch (const engine::StoreError& e) {
                ++refused;
                refusal = e.what();
            }
        }
        EXPECT_FALSE(session_->hasQuit()) << "the game keeps running";
        EXPECT_TRUE(LogHas(log, "Could not save", engine::LogLevel::Error));
        EXPECT_GT(noticeFrames, 0) << "the player was never told";
        // With room again, the next commit lands and the notice goes.
        if (tmpfs)
            fs::remove(dir_ / "filler");
        else
            ::setrlimit(RLIMIT_FSIZE, &oldLimit);
        session_->StepSeconds(1);
        EXPECT_FALSE(Find<SaveNotice>()->banner->activeSelf()) << "the notice outlived the problem";
        EXPECT_TRUE(IPlayerPrefs::SaveProblem().empty());
        // The flush on the way out either lands or says that it did not; the
        // game's own commits in between may have landed too.
        bool finalSaved = true;
        try {
            session_->Finish();
        } catch (const engine::StoreError&) {
            finalSaved = false;
        }
        pendingAtEnd = IPlayerPrefs::Store().HasPendingChanges();
        EXPECT_EQ(finalSaved, !pendingAtEnd) << "the final save's outcome is reported as it is";
        atEnd = IPlayerPrefs::GetString(key);
        session_.reset();
        engine::Log::SetQuiet(false);
    }
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    ::signal(SIGXFSZ, oldHandler);
    std::printf("full disk (%s): %d saves went through, %d were refused: %s\n",
                tmpfs ? "tmpfs" : "file-size limit", saved, refused, refusal.c_str());
    EXPECT_GT(refused, 0);
    EXPECT_NE(refusal.find(File().string()), std::string::npos) << refusal;

    // With room again, the store holds the last save that went through: the
    // final one when it landed, else one no older than the last reported.
    fs::remove(dir_ / "filler");
    std::map<std::string, engine::PrefValue> entries;
    ASSERT_EQ(CheckStore(dir_, &entries), "");
    if (!pendingAtEnd) {
        EXPECT_TRUE(std::get<std::string>(entries[key]) == atEnd)
            << "the store holds another record than the last saved";
    } else {
        EXPECT_GE(std::get<std::int64_t>(entries[kSeqKey]), lastSeq);
        if (std::get<std::int64_t>(entries[kSeqKey]) == lastSeq) {
            EXPECT_TRUE(std::get<std::string>(entries[key]) == lastSaved);
        }
    }
}
