/*
 * Keeps two maps by path, one of template objects and one of typed assets, and fills an entry on
 * its first load if it has a builder or loader. Templates are held by weak handles, while assets
 * are shared with their users.
 */
#include "platform/core/Resources.h"

#include <unordered_map>

#include "platform/core/GameObject.h"

namespace engine {
namespace {

struct TemplateEntry {
    Ref<GameObject> root;
    std::function<GameObject*()> builder;
};

struct AssetEntry {
    std::type_index type = typeid(void);
    std::shared_ptr<void> asset;
    std::function<std::shared_ptr<void>()> loader;
};

std::unordered_map<std::string, TemplateEntry>& Templates() {
    // Allocated once and not deleted, so the map stays usable while other statics are destroyed at
    // exit.
    static auto* m = new std::unordered_map<std::string, TemplateEntry>();
    return *m;
}

std::unordered_map<std::string, AssetEntry>& Assets() {
    static auto* m = new std::unordered_map<std::string, AssetEntry>();
    return *m;
}

} // namespace

void Resources::RegisterTemplate(const std::string& path, GameObject* templateRoot) {
    Templates()[path] = TemplateEntry{Ref<GameObject>(templateRoot), nullptr};
}

void Resources::RegisterTemplateBuilder(const std::string& path, std::function<GameObject*()> builder) {
    Templates()[path] = TemplateEntry{nullptr, std::move(builder)};
}

GameObject* Resources::Load(const std::string& path) {
    auto it = Templates().find(path);
    if (it == Templates().end()) return nullptr;
    // The handle reads null before the first build and also after the template was destroyed, so
    // the builder runs in both cases. A template registered without a builder then loads as null.
    if (!it->second.root && it->second.builder) it->second.root = it->second.builder();
    return it->second.root.get();
}

void Resources::RegisterAssetImpl(const std::string& path, std::type_index type,
                                  std::shared_ptr<void> asset) {
    auto& e = Assets()[path];
    e.type = type;
    e.asset = std::move(asset);
}

void Resources::RegisterLoaderImpl(const std::string& path, std::type_index type,
                                   std::function<std::shared_ptr<void>()> loader) {
    auto& e = Assets()[path];
    e.type = type;
    // Drops the old asset, or the next load would return it and not call the new loader.
    e.asset.reset();
    e.loader = std::move(loader);
}

std::shared_ptr<void> Resources::LoadAssetImpl(const std::string& path, std::type_index type) {
    auto it = Assets().find(path);
    // The caller casts the void pointer back to its T unchecked, so the type must match exactly;
    // an asset registered as a derived type is not found by its base.
    if (it == Assets().end() || it->second.type != type) return nullptr;
    if (!it->second.asset && it->second.loader) it->second.asset = it->second.loader();
    return it->second.asset;
}

void Resources::UnloadAsset(const std::string& path) {
    auto it = Assets().find(path);
    // Users that still hold the shared pointer keep the asset alive.
    if (it != Assets().end()) it->second.asset.reset();
}

// Tells only that the path is registered, without building or loading anything.
bool Resources::Has(const std::string& path) {
    return Templates().count(path) || Assets().count(path);
}

void Resources::Clear() {
    for (auto& [path, e] : Templates())
        if (GameObject* go = e.root.get()) DestroyImmediate(go);
    Templates().clear();
    Assets().clear();
}

} // namespace engine
