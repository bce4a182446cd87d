/*
 * Writes sample buffers to disk with WriteWav and reads the raw bytes back, so the layout is
 * checked without relying on a WAV reader. Each test gets an empty folder from the fixture, which
 * lets it also check what is left behind after a success, a replacement, a refusal or a failed
 * write. U16 and U32 pick little-endian header fields out of the vector that Bytes returns.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "content/sound/Wav.h"

namespace {

namespace fs = std::filesystem;
using content::sound::WriteWav;

class WavFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("presidium-wav-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids get reused, so a folder of the same name may remain from a killed run;
        // leftovers would break the check that a refused write leaves the folder empty.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::vector<uint8_t> Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
        // The top byte is widened before its shift, because a uint8_t promotes to int and 0x80 or
        // more shifted by 24 does not fit in one. There is no bounds check, so callers assert the
        // size first.
        return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
    }
    static uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
        return static_cast<uint16_t>(b[at] | b[at + 1] << 8);
    }

    fs::path dir;
};

TEST_F(WavFile, HoldsAStandardHeaderAndTheSamplesLittleEndian) {
    engine::Pcm pcm;
    // Covers both ends of the range. 258 is 0x0102, so swapped bytes would read back as 513.
    pcm.samples = {0, -1, 32767, -32768, 258, -258};
    const fs::path path = dir / "clip.wav";
    WriteWav(path.string(), pcm);

    const auto b = Bytes(path);
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out the 8 bytes up to its own end: 56 - 8 = 48.
    EXPECT_EQ(U32(b, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1u);         // integer PCM
    EXPECT_EQ(U16(b, 22), 2u);         // channels
    EXPECT_EQ(U32(b, 24), 44100u);     // frames per second
    EXPECT_EQ(U32(b, 28), 44100u * 4); // bytes per second
    EXPECT_EQ(U16(b, 32), 4u);         // bytes per frame
    EXPECT_EQ(U16(b, 34), 16u);        // bits per sample
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(U32(b, 40), 12u);
    // The cast brings the sign back: 0xFFFF reads as 65535 and becomes -1.
    for (size_t i = 0; i < pcm.samples.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(U16(b, 44 + 2 * i)), pcm.samples[i]) << i;
    EXPECT_FALSE(fs::exists(dir / "clip.wav.tmp"));
}

TEST_F(WavFile, ReplacesAnExistingFile) {
    const fs::path path = dir / "clip.wav";
    engine::Pcm longer;
    longer.samples.assign(1000, 7);
    WriteWav(path.string(), longer);
    engine::Pcm shorter;
    shorter.channels = 1;
    shorter.sampleRate = 22050;
    shorter.samples = {5};
    WriteWav(path.string(), shorter);
    const auto b = Bytes(path);
    // One mono sample after the 44-byte header. The first file had 2044 bytes, so writing over it
    // without shortening it would show here.
    ASSERT_EQ(b.size(), 46u);
    EXPECT_EQ(U16(b, 22), 1u);
    EXPECT_EQ(U32(b, 24), 22050u);
}

TEST_F(WavFile, RefusesMalformedBuffersWithoutWritingAnything) {
    engine::Pcm noChannels;
    noChannels.channels = 0;
    engine::Pcm halfFrame;
    // Three samples cannot make whole frames with the default two channels.
    halfFrame.samples = {1, 2, 3};
    engine::Pcm noRate;
    noRate.sampleRate = 0;
    const fs::path path = dir / "bad.wav";
    for (const engine::Pcm* p : {&noChannels, &halfFrame, &noRate}) {
        EXPECT_THROW(WriteWav(path.string(), *p), std::invalid_argument);
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

TEST_F(WavFile, FailureNamesThePathAndLeavesNoPartialFile) {
    engine::Pcm pcm;
    pcm.samples = {1, 2};
    const fs::path missingFolder = dir / "no" / "such" / "clip.wav";
    try {
        WriteWav(missingFolder.string(), pcm);
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(missingFolder.string()), std::string::npos) << e.what();
    }
    // A folder in the way of the final name: the rename fails, and the temporary file goes too.
    const fs::path blocked = dir / "taken.wav";
    fs::create_directory(blocked);
    // The child proves afterwards that the folder was neither replaced nor emptied.
    fs::create_directory(blocked / "inside");
    EXPECT_THROW(WriteWav(blocked.string(), pcm), std::runtime_error);
    EXPECT_TRUE(fs::is_directory(blocked / "inside"));
    EXPECT_FALSE(fs::exists(dir / "taken.wav.tmp"));
}

} // namespace
