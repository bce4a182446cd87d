#pragma once
// The core's parts of a Runtime (engine sources only).
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace engine {

// Owns every GameObject of the run, in the scene or not (templates, pooled copies).
struct ObjectRegistry {
    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> owned;

    ObjectRegistry() = default;
    ObjectRegistry(const ObjectRegistry&) = delete;
    ObjectRegistry& operator=(const ObjectRegistry&) = delete;
    // Destroys what no scene or template table held, as DestroyImmediate would.
    ~ObjectRegistry();
};

// The templates and assets registered by path (Resources).
struct ResourceTables {
    struct TemplateEntry {
        Ref<GameObject> root;
        std::function<GameObject*()> builder;
    };
    struct AssetEntry {
        std::type_index type = typeid(void);
        std::shared_ptr<void> asset;
        std::function<std::shared_ptr<void>()> loader;
    };
    std::unordered_map<std::string, TemplateEntry> templates;
    std::unordered_map<std::string, AssetEntry> assets;

    ResourceTables() = default;
    ResourceTables(const ResourceTables&) = delete;
    ResourceTables& operator=(const ResourceTables&) = delete;
    // Destroys the built templates.
    ~ResourceTables();
    void Clear();
};

// The loaded scene.
struct SceneState {
    Scene scene;
};

} // namespace engine
