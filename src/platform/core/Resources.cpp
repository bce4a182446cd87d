/*
 * Serves templates and assets from two tables keyed by path, which the helpers fetch through
 * RuntimeParts. Both can fill lazily: an entry may hold a builder or loader, which a load runs
 * when nothing is stored yet, keeping the result for later loads.
 */
#include "platform/core/Resources.h"

#include <unordered_map>

#include "platform/core/CoreState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace engine {
namespace {

std::unordered_map<std::string, ResourceTables::TemplateEntry>& Templates() {
    return RuntimeParts::resources().templates;
}

std::unordered_map<std::string, ResourceTables::AssetEntry>& Assets() {
    return RuntimeParts::resources().assets;
}

} // namespace

ResourceTables::~ResourceTables() {
    Clear();
}

void ResourceTables::Clear() {
    // Roots are destroyed before the maps are cleared, because the entries hold the handles that
    // lead to them. A root never built or already gone reads as null and is skipped.
    for (auto& [path, e] : templates)
        if (GameObject* go = e.root.get()) DestroyImmediate(go);
    templates.clear();
    assets.clear();
}

void Resources::RegisterTemplate(const std::string& path, GameObject* templateRoot) {
    Templates()[path] = ResourceTables::TemplateEntry{Ref<GameObject>(templateRoot), nullptr};
}

void Resources::RegisterTemplateBuilder(const std::string& path, std::function<GameObject*()> builder) {
    Templates()[path] = ResourceTables::TemplateEntry{nullptr, std::move(builder)};
}

GameObject* Resources::Load(const std::string& path) {
    auto it = Templates().find(path);
    if (it == Templates().end()) return nullptr;
    // The root is a weak handle, so a template destroyed since its last load is built again if it
    // has a builder.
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
    // Drops an asset kept from before, so the next load runs the new loader.
    e.asset.reset();
    e.loader = std::move(loader);
}

std::shared_ptr<void> Resources::LoadAssetImpl(const std::string& path, std::type_index type) {
    auto it = Assets().find(path);
    // The types must match exactly, because the asset is stored as void and cast back unchecked:
    // one registered as a derived class is not found under its base.
    if (it == Assets().end() || it->second.type != type) return nullptr;
    if (!it->second.asset && it->second.loader) it->second.asset = it->second.loader();
    return it->second.asset;
}

void Resources::UnloadAsset(const std::string& path) {
    auto it = Assets().find(path);
    // Only the table's share is dropped; callers still holding the pointer keep the asset alive.
    if (it != Assets().end()) it->second.asset.reset();
}

bool Resources::Has(const std::string& path) {
    return Templates().count(path) || Assets().count(path);
}

void Resources::Clear() {
    RuntimeParts::resources().Clear();
}

} // namespace engine
