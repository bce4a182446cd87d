/*
 * Writes the whole gallery into a temporary folder and compares the files found there with the
 * count returned and with the ids of a library built from the same catalog. A second test puts an
 * obstacle in the path and expects an error that names the folder.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "art_fixture.h"
#include "content/art/ArtLibrary.h"
#include "content/art/Gallery.h"

using namespace content::art;

namespace {

std::filesystem::path TempDir(const char* name) {
    auto dir =
        std::filesystem::temp_directory_path() / (std::string(name) + "_" + std::to_string(::getpid()));
    // Leftovers of an earlier run would upset the file count. The folder is not created here, so
    // the writer has to do it.
    std::filesystem::remove_all(dir);
    return dir;
}

} // namespace

TEST(ArtGallery, WritesEveryPictureAsAPng) {
    auto dir = TempDir("art_gallery");
    ArtCatalog catalog = art_test::Catalog();
    catalog.themes.resize(1);
    GalleryOptions options;
    options.scale = 0.2;
    int written = WriteGallery(dir, catalog, options);
    ArtLibrary lib(catalog, 0.2);
    size_t areas = catalog.themes[0].areas.size();
    // One file per picture id, plus one preview for each area of the theme.
    EXPECT_EQ(written, static_cast<int>(lib.Ids().size() + areas));
    int pngs = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        ++pngs;
        std::ifstream in(e.path(), std::ios::binary);
        char magic[4] = {};
        in.read(magic, 4);
        // A PNG file starts with one byte followed by these three letters. A file shorter than
        // that leaves zeros in the buffer and fails too.
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << e.path();
    }
    EXPECT_EQ(pngs, written);
    // The first part of an id becomes the folder and the rest is joined with underscores:
    // president/alba/9/icon turns into president/alba_9_icon.png.
    EXPECT_TRUE(std::filesystem::exists(dir / "president" / "alba_9_icon.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "president" / "alba_9_pose_blink.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "ui" / "button_green_active.png"));
    EXPECT_TRUE(std::filesystem::exists(dir / "preview" / "alba_1.png"));
    std::filesystem::remove_all(dir);
}

TEST(ArtGallery, AnUnwritableFolderIsAClearError) {
    auto dir = TempDir("art_gallery_blocked");
    std::filesystem::create_directories(dir);
    // A plain file stands where a folder is needed. This blocks the writer whatever rights the
    // test runs with, which a read-only folder would not do for root.
    std::ofstream(dir / "file") << "x";
    GalleryOptions options;
    options.scale = 0.2;
    options.previews = false;
    try {
        WriteGallery(dir / "file" / "gallery", art_test::Catalog(), options);
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((dir / "file" / "gallery").string()), std::string::npos)
            << e.what();
    }
    std::filesystem::remove_all(dir);
}
