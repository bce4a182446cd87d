// The content data files (themes, game resource, reward calendar, quests) and
// the art catalogue read from the themes file. The first byte picks the file;
// the rest is its text. Each either loads or throws an error naming the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/art/ArtCatalog.h"
#include "model/ModelAssets.h"
#include "platform/core/Log.h"

namespace {
std::filesystem::path g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    char pattern[] = "/tmp/presidium-fuzz-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    g_dir = pattern;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const int which = data[0] % 5;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    static const char* const files[] = {ModelAssets::kThemesFile, ModelAssets::kGameResourceFile,
                                        ModelAssets::kDailyRewardsFile, ModelAssets::kQuestsFile,
                                        ModelAssets::kThemesFile};
    if (which == 4) {
        try {
            (void)content::art::ParseThemes(text);
        } catch (const std::runtime_error&) {
        }
        return 0;
    }
    const std::filesystem::path file = g_dir / files[which];
    if (FILE* f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    try {
        switch (which) {
        case 0:
            (void)ModelAssets::LoadThemes(file);
            break;
        case 1:
            (void)ModelAssets::LoadGameResource(file);
            break;
        case 2:
            (void)ModelAssets::LoadDailyRewards(file);
            break;
        default:
            (void)ModelAssets::LoadQuests(file);
            break;
        }
    } catch (const AssetError&) {
    }
    return 0;
}
