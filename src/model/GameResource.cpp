/*
 * Loads the shared asset of effect and background ids and picks a background by wrapping the
 * index.
 */
#include "model/GameResource.h"

#include <stdexcept>

#include "model/ModelAssets.h"
#include "platform/core/Resources.h"

std::shared_ptr<GameResource> GameResource::Instance() {
    ModelAssets::EnsureRegistered();
    return engine::Resources::LoadAsset<GameResource>(RESOURCE);
}

const std::string& GameResource::GetInfoBackground(int index) const {
    if (infoBackgrounds.empty()) throw std::logic_error("GameResource has no info backgrounds");
    const int n = static_cast<int>(infoBackgrounds.size());
    // Adding n corrects C++'s negative remainder: with 5 entries, index -1 gives 4 and index 7
    // gives 2.
    return infoBackgrounds[static_cast<std::size_t>(((index % n) + n) % n)];
}
