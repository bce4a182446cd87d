#pragma once
#include <filesystem>

#include "platform/sdk/AnalyticsSdk.h"
#include "platform/sdk/SocialSdk.h"

namespace engine {

// Gives both local SDK back ends the data folder at start-up.
inline void SetSdkDataFolder(const std::filesystem::path& folder) {
    AnalyticsSdk::SetDataFolder(folder);
    SocialSdk::SetDataFolder(folder);
}

} // namespace engine
