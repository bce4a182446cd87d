#include "platform/storage/PictureCache.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include "StorageTestUtil.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::PictureCache;

engine::Image Picture(int w, int h, uint8_t seed) {
    engine::Image image(w, h);
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = static_cast<uint8_t>(i * 7 + seed);
    return image;
}

PictureCache::Entry Sample(uint8_t seed = 1) {
    return PictureCache::Entry{"rig " + std::to_string(seed), {Picture(5, 3, seed), Picture(1, 1, 9), {}}};
}

void ExpectSame(const PictureCache::Entry& a, const PictureCache::Entry& b) {
    EXPECT_EQ(a.meta, b.meta);
    ASSERT_EQ(a.images.size(), b.images.size());
    for (size_t i = 0; i < a.images.size(); ++i) {
        EXPECT_EQ(a.images[i].width, b.images[i].width);
        EXPECT_EQ(a.images[i].height, b.images[i].height);
        EXPECT_TRUE(a.images[i].rgba == b.images[i].rgba) << "picture " << i;
    }
}

void Stored(const fs::path& dir, const std::string& name, const PictureCache::Entry& entry) {
    PictureCache cache(dir, "k1");
    cache.Store(name, entry);
    cache.Flush();
    ASSERT_EQ(cache.stats().written, 1u);
}

TEST(PictureCache, KeepsEntriesBetweenRunsUnderTheirKey) {
    TempDir dir;
    Stored(dir.path(), "area/alba/0/bg", Sample());
    PictureCache again(dir.path(), "k1");
    auto loaded = again.Load("area/alba/0/bg");
    ASSERT_TRUE(loaded);
    ExpectSame(*loaded, Sample());
    EXPECT_FALSE(again.Load("area/alba/1/bg"));
    // Another key (a new build, another scale) sees none of it.
    PictureCache other(dir.path(), "k2");
    EXPECT_FALSE(other.Load("area/alba/0/bg"));
    EXPECT_EQ(again.stats().hits, 1u);
    EXPECT_EQ(again.stats().misses, 1u);
}

// Each fault of an entry's file makes it a miss with one warning, and the next
// store of the name puts a good entry back in its place.
TEST(PictureCache, ADamagedEntryIsAMissAndIsWrittenAgain) {
    const std::string name = "president/alba/3";
    struct Case {
        const char* what;
        std::function<void(const fs::path& file, const fs::path& dir)> damage;
        const char* logged; // part of the warning; null: a quiet miss
    };
    auto flip = [](const fs::path& f, std::streamoff at) {
        std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
        s.seekg(at, at < 0 ? std::ios::end : std::ios::beg);
        char c = 0;
        s.read(&c, 1);
        s.seekp(at, at < 0 ? std::ios::end : std::ios::beg);
        c = static_cast<char>(c ^ 0x20);
        s.write(&c, 1);
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& f, const fs::path&) { fs::resize_file(f, fs::file_size(f) - 9); },
         "bytes where its header says"},
        {"empty", [](const fs::path& f, const fs::path&) { fs::resize_file(f, 0); },
         "shorter than its header"},
        {"a pixel changed", [&](const fs::path& f, const fs::path&) { flip(f, -20); }, "checksum"},
        {"the description changed", [&](const fs::path& f, const fs::path&) { flip(f, 48); }, "checksum"},
        {"not an entry", [&](const fs::path& f, const fs::path&) { flip(f, 0); }, "not a picture entry"},
        {"grown by a byte",
         [](const fs::path& f, const fs::path&) { std::ofstream(f, std::ios::app) << 'x'; },
         "bytes where its header says"},
        // Sparse: refused on its size, nothing of it is read.
        {"enormous", [](const fs::path& f, const fs::path&) { fs::resize_file(f, std::uintmax_t{1} << 40); },
         "above the limit"},
        {"a link to a good entry",
         [](const fs::path& f, const fs::path& dir) {
             fs::rename(f, dir / "elsewhere.pic");
             fs::create_symlink(dir / "elsewhere.pic", f);
         },
         "symbolic link"},
        {"a pipe",
         [](const fs::path& f, const fs::path&) {
             fs::remove(f);
             ASSERT_EQ(mkfifo(f.c_str(), 0600), 0);
         },
         "not a regular file"},
        {"another name's entry",
         [&](const fs::path& f, const fs::path& dir) {
             PictureCache other(dir, "k1");
             other.Store("ui/panel", Sample(4));
             other.Flush();
             fs::rename(other.FileOf("ui/panel"), f);
         },
         nullptr},
        // The same name drawn at another scale, copied in from that key's folder.
        {"another key's entry of the name",
         [&](const fs::path& f, const fs::path& dir) {
             PictureCache other(dir, "k2");
             other.Store(name, Sample(5));
             other.Flush();
             fs::rename(other.FileOf(name), f);
         },
         "an entry of another cache, k2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        Stored(dir.path(), name, Sample());
        PictureCache cache(dir.path(), "k1");
        c.damage(cache.FileOf(name), dir.path());
        engine::LogCapture log;
        EXPECT_FALSE(cache.Load(name));
        EXPECT_FALSE(cache.Load(name));
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.logged ? 1 : 0);
        if (c.logged && !log.Entries().empty()) {
            EXPECT_NE(log.Entries()[0].message.find(c.logged), std::string::npos) << log.Entries()[0].message;
        }
        cache.Store(name, Sample(2));
        cache.Flush();
        PictureCache next(dir.path(), "k1");
        auto loaded = next.Load(name);
        ASSERT_TRUE(loaded);
        ExpectSame(*loaded, Sample(2));
    }
}

TEST(PictureCache, AFolderItCannotUseLeavesEveryLoadAMissWithOneWarning) {
    TempDir dir;
    std::ofstream(dir / "file") << "not a folder";
    fs::create_directory(dir / "real");
    fs::create_directory(dir / "linked");
    fs::create_directory_symlink(dir / "real", dir / "linked" / "k1");
    const fs::path places[] = {dir / "file" / "presidium", dir / "linked"};
    for (const fs::path& place : places) {
        SCOPED_TRACE(place.string());
        engine::LogCapture log;
        {
            PictureCache cache(place, "k1");
            EXPECT_FALSE(cache.Load("a"));
            cache.Store("a", Sample());
            cache.Store("b", Sample());
            cache.StoreNow("c", Sample()); // returns, nothing written
            cache.Flush();
            EXPECT_FALSE(cache.Load("a"));
            EXPECT_EQ(cache.stats().written, 0u);
        }
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    }
    EXPECT_TRUE(fs::is_empty(dir / "real"));
    // No folder at all (no home to put it in): silently nothing.
    engine::LogCapture log;
    PictureCache none({}, "k1");
    none.Store("a", Sample());
    EXPECT_FALSE(none.Load("a"));
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Drawing threads writing their own pictures: each is on disk, whole, once
// its call returns, beside what the writer was given to copy; a name stored
// before (by either call) is not written again.
TEST(PictureCache, StoreNowReturnsOnceItsEntryIsWritten) {
    TempDir dir;
    PictureCache cache(dir.path(), "k1");
    cache.Store("queued", Sample(3));
    std::vector<std::thread> drawers;
    for (int t = 0; t < 4; ++t)
        drawers.emplace_back([&cache, &dir, t] {
            for (int i = 0; i < 10; ++i) {
                const std::string name = "pic/" + std::to_string(t * 10 + i);
                const PictureCache::Entry entry{"", {Picture(48, 32, uint8_t(t * 10 + i))}};
                cache.StoreNow(name, entry);
                PictureCache reader(dir.path(), "k1");
                auto loaded = reader.Load(name);
                ASSERT_TRUE(loaded) << name;
                ExpectSame(*loaded, entry);
            }
        });
    for (auto& t : drawers)
        t.join();
    cache.StoreNow("queued", Sample(4));
    cache.Flush();
    EXPECT_EQ(cache.stats().written, 41u);
    auto queued = cache.Load("queued");
    ASSERT_TRUE(queued);
    ExpectSame(*queued, Sample(3));
}

// A folder standing where one entry goes costs that entry only: the start's
// other pictures are still written, run after run.
TEST(PictureCache, AFolderInOneEntrysPlaceLeavesTheOthersWritten) {
    TempDir dir;
    PictureCache cache(dir.path(), "k1");
    fs::create_directories(cache.FileOf("b") / "inside");
    engine::LogCapture log;
    for (const char* name : {"a", "b", "c", "d"})
        cache.Store(name, Sample());
    cache.Flush();
    EXPECT_EQ(cache.stats().written, 3u);
    EXPECT_EQ(cache.stats().failed, 1u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    PictureCache next(dir.path(), "k1");
    for (const char* name : {"a", "c", "d"})
        EXPECT_TRUE(next.Load(name)) << name;
    EXPECT_TRUE(fs::is_directory(cache.FileOf("b") / "inside"));
}

// Two programs starting at once store the same pictures: each entry is one
// of the two, whole, and no temporary file is left.
TEST(PictureCache, StoresOfTheSameEntriesAtOnceLeaveWholeEntries) {
    TempDir dir;
    std::vector<std::thread> starts;
    for (int p = 0; p < 4; ++p)
        starts.emplace_back([&dir] {
            PictureCache cache(dir.path(), "k1");
            for (int i = 0; i < 20; ++i)
                cache.Store("pic/" + std::to_string(i),
                            PictureCache::Entry{"", {Picture(64, 64, uint8_t(i))}});
        });
    for (auto& t : starts)
        t.join();
    PictureCache cache(dir.path(), "k1");
    for (int i = 0; i < 20; ++i) {
        auto loaded = cache.Load("pic/" + std::to_string(i));
        ASSERT_TRUE(loaded) << i;
        ExpectSame(*loaded, PictureCache::Entry{"", {Picture(64, 64, uint8_t(i))}});
    }
    for (const auto& f : fs::directory_iterator(dir / "k1"))
        EXPECT_EQ(f.path().extension(), ".pic") << f.path();
}

TEST(PictureCache, KeepsTheFolderWithinItsLimitDroppingTheLeastRecentlyUsed) {
    TempDir dir;
    const auto entry = [](uint8_t seed) { return PictureCache::Entry{"", {Picture(64, 64, seed)}}; };
    const std::uintmax_t one = 64 * 64 * 4 + 100;
    // An old key's entry and a temporary file of a program that died while writing.
    Stored(dir.path(), "old", entry(0));
    const fs::path old = dir / "k0" / PictureCache(dir.path(), "k1").FileOf("old").filename();
    fs::rename(dir / "k1", dir / "k0");
    fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(9));
    fs::create_directory(dir / "k1");
    std::ofstream(dir / "k1" / ".tmp-1-1-dead.pic") << "partial";
    fs::last_write_time(dir / "k1" / ".tmp-1-1-dead.pic",
                        fs::file_time_type::clock::now() - std::chrono::hours(2));
    PictureCache::Limits limits;
    limits.totalBytes = 3 * one;
    auto age = [&](const fs::path& f, int hours) {
        fs::last_write_time(f, fs::file_time_type::clock::now() - std::chrono::hours(hours));
    };
    {
        PictureCache cache(dir.path(), "k1", limits);
        for (uint8_t i = 0; i < 3; ++i) {
            cache.Store("p" + std::to_string(i), entry(i));
            cache.Flush();
        }
        for (uint8_t i = 0; i < 3; ++i)
            age(cache.FileOf("p" + std::to_string(i)), 5 - i);
        EXPECT_TRUE(cache.Load("p0")); // used now: the newest
        cache.Store("p3", entry(3));
        cache.Flush();
        EXPECT_TRUE(cache.Load("p0"));
        EXPECT_FALSE(cache.Load("p1"));
        EXPECT_TRUE(cache.Load("p2"));
        EXPECT_TRUE(cache.Load("p3"));
    }
    EXPECT_FALSE(fs::exists(dir / "k0"));
    EXPECT_FALSE(fs::exists(dir / "k1" / ".tmp-1-1-dead.pic"));
}

void ExpectLoads(PictureCache& cache, const std::string& name, const PictureCache::Entry& expected) {
    auto loaded = cache.Load(name);
    ASSERT_TRUE(loaded) << name;
    ExpectSame(*loaded, expected);
}

// Waits (a few seconds at most) until `cache` has read `hits` entries.
bool UntilHits(const PictureCache& cache, std::size_t hits) {
    for (int i = 0; i < 500 && cache.stats().hits < hits; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return cache.stats().hits >= hits;
}

// A start reads ahead what the last one asked for, in memory before it is asked
// for; what it asks for then is the next start's list.
TEST(PictureCache, AStartReadsAheadWhatTheLastStartAskedFor) {
    TempDir dir;
    {
        PictureCache first(dir.path(), "k1");
        first.Preload();
        for (uint8_t i = 1; i <= 3; ++i) {
            const std::string name = "picture/" + std::to_string(i);
            EXPECT_FALSE(first.Load(name));
            first.Store(name, Sample(i));
        }
        first.EndStart();
    }
    {
        PictureCache second(dir.path(), "k1");
        second.Preload();
        ASSERT_TRUE(UntilHits(second, 4)) << "the list and its three entries";
        // Read ahead: the files are no longer needed.
        for (uint8_t i = 1; i <= 3; ++i)
            fs::remove(second.FileOf("picture/" + std::to_string(i)));
        for (uint8_t i : {2, 1})
            ExpectLoads(second, "picture/" + std::to_string(i), Sample(i));
        second.Store("picture/1", Sample(1));
        second.Store("picture/2", Sample(2));
        // What was read ahead and not asked for is let go; the list is now 2, 1.
        second.EndStart();
        EXPECT_FALSE(second.Load("picture/3"));
    }
    PictureCache third(dir.path(), "k1");
    third.Preload();
    ASSERT_TRUE(UntilHits(third, 3));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(third.stats().hits, 3u) << "only the list and the two entries the last start asked for";
    EXPECT_EQ(third.stats().misses, 0u);
    ExpectLoads(third, "picture/2", Sample(2));
}

// The list is an entry like the others: damaged, it is a miss with one warning,
// each picture is read when asked for, and the start's own list replaces it.
// Names it holds that have no entry are misses; lines too long are passed over.
TEST(PictureCache, ADamagedOrOddStartListCostsOnlyTheReadingAhead) {
    TempDir dir;
    Stored(dir.path(), "picture/1", Sample(1));
    PictureCache writer(dir.path(), "k1");
    writer.Store("start-up list", PictureCache::Entry{"missing/1\n\n" + std::string(5000, 'x') + "\npicture/1\n", {}});
    writer.Flush();
    {
        PictureCache odd(dir.path(), "k1");
        odd.Preload();
        ASSERT_TRUE(UntilHits(odd, 2)) << "the list and the one entry it names that exists";
        ExpectLoads(odd, "picture/1", Sample(1));
        odd.EndStart();
    }
    const fs::path list = writer.FileOf("start-up list");
    std::ofstream(list, std::ios::binary | std::ios::trunc) << "not an entry at all";
    engine::LogCapture log;
    {
        PictureCache damaged(dir.path(), "k1");
        damaged.Preload();
        ExpectLoads(damaged, "picture/1", Sample(1));
        for (int i = 0; i < 500 && damaged.stats().damaged == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        damaged.EndStart();
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    PictureCache again(dir.path(), "k1");
    EXPECT_TRUE(again.Load("start-up list")) << "the start's own list was written in its place";
}

TEST(PictureCache, DefaultFolderFollowsTheCacheHome) {
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string keep = saved ? saved : "";
    const char* savedHome = std::getenv("HOME");
    const std::string keepHome = savedHome ? savedHome : "";
    setenv("XDG_CACHE_HOME", "/somewhere/cache", 1);
    EXPECT_EQ(PictureCache::DefaultDir(), fs::path("/somewhere/cache/presidium"));
    setenv("XDG_CACHE_HOME", "relative", 1);
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(PictureCache::DefaultDir(), fs::path("/home/player/.cache/presidium"));
    if (savedHome) setenv("HOME", keepHome.c_str(), 1);
    if (saved)
        setenv("XDG_CACHE_HOME", keep.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

} // namespace
