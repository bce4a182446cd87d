/*
 * Checks that pictures read back from a cache folder equal those drawn from scratch. Each test
 * works in its own temporary folder. The first two open caches on it one after another under an
 * equal key, so what one library or a direct store leaves there is what the next one finds. A
 * library without a disk cache supplies the expected pixels. The last two tests cover the key
 * itself and whole start and shutdown rounds at two scales.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "art_fixture.h"
#include "content/ContentAssets.h"
#include "content/art/ArtCatalog.h"
#include "content/art/ArtDiskCache.h"
#include "content/art/ArtLibrary.h"
#include "platform/storage/PictureCache.h"

using content::art::ArtLibrary;
using engine::PictureCache;

namespace {

namespace fs = std::filesystem;

constexpr double kScale = 0.25;

// Owns a fresh directory for one test. Declare it before the libraries and caches that use it:
// locals are destroyed in reverse order, so the directory goes last.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "presidium-art-cache-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable
        // buffer.
        if (!mkdtemp(pattern.data())) std::abort();
        path = pattern;
    }
    ~Folder() {
        // With an error code remove_all reports failure instead of throwing, and a throw leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// What a start asks for: single pictures, a figure's parts and poses, its rig.
const char* const kIds[] = {"area/alba/1/bg",
                            "area/alba/0/tile_glow",
                            "ui/button/green/active",
                            "plate/1",
                            "president/alba/9/pose",
                            "president/alba/9/part/hat",
                            "president/alba/4/part/body",
                            "president/brisa/2/pose_blink"};

std::shared_ptr<PictureCache> CacheIn(const fs::path& dir, double scale = kScale) {
    return std::make_shared<PictureCache>(dir, content::art::ArtCacheKey(art_test::Catalog(), scale));
}

// Every picture as a library draws it: through Get, Take and Prefetch, and the rigs.
void ExpectSamePictures(ArtLibrary& drawn, ArtLibrary& other) {
    // The background is asked for again in the loop. The pose is not in the list, but a part of
    // the same figure is.
    other.Prefetch({"area/alba/1/bg", "president/alba/4/pose"}, 2);
    for (const char* id : kIds) {
        SCOPED_TRACE(id);
        const engine::Image expected = drawn.Render(id);
        const engine::Image got =
            std::string(id).find("/part/") == std::string::npos ? other.Take(id) : other.Get(id);
        // A failed ASSERT returns from this helper only; the calling test carries on with its own
        // checks.
        ASSERT_EQ(got.width, expected.width);
        ASSERT_EQ(got.height, expected.height);
        EXPECT_TRUE(got.rgba == expected.rgba);
    }
    const auto& a = drawn.Rig("alba", 9);
    const auto& b = other.Rig("alba", 9);
    // The loop indexes both lists by the first one's count, so unequal sizes have to stop here.
    ASSERT_EQ(a.parts.size(), b.parts.size());
    EXPECT_EQ(a.height, b.height);
    for (size_t i = 0; i < a.parts.size(); ++i) {
        EXPECT_EQ(a.parts[i].name, b.parts[i].name);
        EXPECT_EQ(a.parts[i].image, b.parts[i].image);
        EXPECT_EQ(a.parts[i].left, b.parts[i].left);
        EXPECT_EQ(a.parts[i].top, b.parts[i].top);
        EXPECT_EQ(a.parts[i].pivotX, b.parts[i].pivotX);
        EXPECT_EQ(a.parts[i].visible, b.parts[i].visible);
    }
    ASSERT_EQ(a.bones.size(), b.bones.size());
    for (size_t i = 0; i < a.bones.size(); ++i) {
        EXPECT_EQ(a.bones[i].name, b.bones[i].name);
        EXPECT_EQ(a.bones[i].y, b.bones[i].y);
    }
}

} // namespace

TEST(ArtDiskCache, PicturesFromTheCacheAreThoseDrawn) {
    Folder dir;
    ArtLibrary plain(art_test::Catalog(), kScale);
    {
        ArtLibrary cold(art_test::Catalog(), kScale);
        auto cache = CacheIn(dir.path);
        cold.SetDiskCache(cache);
        ExpectSamePictures(plain, cold);
        // Flushing comes before the counts are read and before the second cache opens the folder,
        // since the warm run expects to miss nothing.
        cache->Flush();
        EXPECT_GT(cache->stats().written, 0u);
        // The folder started empty, and a prefetched picture asked for again must not count as a
        // disk hit either.
        EXPECT_EQ(cache->stats().hits, 0u);
    }
    ArtLibrary warm(art_test::Catalog(), kScale);
    auto cache = CacheIn(dir.path);
    warm.SetDiskCache(cache);
    ExpectSamePictures(plain, warm);
    EXPECT_GT(cache->stats().hits, 0u);
    EXPECT_EQ(cache->stats().misses, 0u);
    EXPECT_EQ(cache->stats().written, 0u);
}

// A figure entry whose description does not read as one (an older layout
// under a matching key, say) is drawn again, with the same pixels.
TEST(ArtDiskCache, AFigureThatDoesNotReadIsDrawnAgain) {
    Folder dir;
    {
        auto cache = CacheIn(dir.path);
        // The helper asks for the pose, hat and rig of this same figure.
        cache->Store("figure/alba/9", PictureCache::Entry{"not a rig", {engine::Image(2, 2)}});
        cache->Flush();
    }
    ArtLibrary plain(art_test::Catalog(), kScale);
    ArtLibrary lib(art_test::Catalog(), kScale);
    lib.SetDiskCache(CacheIn(dir.path));
    ExpectSamePictures(plain, lib);
}

TEST(ArtDiskCache, TheKeyNamesEverythingThePixelsDependOn) {
    const auto base = content::art::ArtCacheKey(art_test::Catalog(), kScale);
    // The two catalogs are built separately, so equal keys show that the key rests on content and
    // not on the object.
    EXPECT_EQ(base, content::art::ArtCacheKey(art_test::Catalog(), kScale));
    EXPECT_NE(base, content::art::ArtCacheKey(art_test::Catalog(), 0.5));
    auto recoloured = art_test::Catalog();
    recoloured.themes[1].art.primary = content::art::Rgba::Hex(0x102030);
    EXPECT_NE(base, content::art::ArtCacheKey(recoloured, kScale));
    auto renamed = art_test::Catalog();
    // One added letter, with every colour unchanged, must already give another key.
    renamed.themes[0].areas[1].name = "Night Hills";
    EXPECT_NE(base, content::art::ArtCacheKey(renamed, kScale));
    auto plates = art_test::Catalog();
    plates.plates = 4;
    EXPECT_NE(base, content::art::ArtCacheKey(plates, kScale));
}

// Reading ahead begun before the screen opened serves only a run at the scale
// it was begun for: a window that opened at another size gets its own
// pictures, never those of the other size, and each start keeps its list.
TEST(ArtDiskCache, ReadingAheadServesOnlyTheScaleItWasBegunFor) {
    using content::ContentAssets;
    Folder dir;
    std::string id;
    // One complete run: reading ahead begins at aheadScale, the game starts at scale, and one
    // picture is taken by value so that it outlives Shutdown.
    auto start = [&](double scale, double aheadScale) {
        ContentAssets::Options o;
        o.assetsDir = PRESIDIUM_ASSETS_DIR;
        o.artScale = scale;
        o.sound = o.music = false;
        o.redrawInBackground = false;
        o.pictureCacheDir = dir.path;
        o.readingAhead = ContentAssets::ReadAhead(o.assetsDir, aheadScale, dir.path);
        ContentAssets::Initialize(o);
        // The first run picks the id once a catalog is loaded; later runs reuse it, so all compare
        // the same picture.
        if (id.empty()) {
            for (const std::string& each : ContentAssets::Art().Ids())
                if (each.starts_with("ui/")) {
                    id = each;
                    break;
                }
        }
        engine::Image got = ContentAssets::Art().Take(id);
        // In the mixed cases this must match the run's own scale, not aheadScale. EXPECT is used
        // because ASSERT cannot return from a lambda that yields an image.
        EXPECT_EQ(ContentAssets::DiskCache()->key(),
                  content::art::ArtCacheKey(ContentAssets::Art().catalog(), scale));
        ContentAssets::EndStartUp();
        ContentAssets::Shutdown(); // the cache's writes are done
        return got;
    };
    for (double scale : {0.5, 1.0})
        start(scale, scale); // both sizes kept, each with its list
    // The first two cases differ in scale while the folder already holds both sizes, so a picture
    // of the wrong size is there to be served by mistake.
    const struct {
        double scale, aheadScale;
    } cases[] = {{0.5, 1.0}, {1.0, 0.5}, {0.5, 0.5}, {1.0, 1.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.scale) + " read ahead for " + std::to_string(c.aheadScale));
        const engine::Image got = start(c.scale, c.aheadScale);
        // This library has no disk cache, so the reference is always freshly drawn.
        const engine::Image drawn = ArtLibrary(content::art::LoadArtCatalog(PRESIDIUM_ASSETS_DIR), c.scale).Render(id);
        ASSERT_EQ(got.width, drawn.width);
        ASSERT_EQ(got.height, drawn.height);
        EXPECT_TRUE(got.rgba == drawn.rgba);
    }
}
