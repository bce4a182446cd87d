#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

namespace engine {

class GameObject;

// Templates and data assets by path. Content registers them (or a builder that
// makes them on first use); game code loads them by path.
class Resources {
  public:
    // Templates: GameObjects outside the scene (GameObject::CreateTemplate).
    static void RegisterTemplate(const std::string& path, GameObject* templateRoot);
    static void RegisterTemplateBuilder(const std::string& path, std::function<GameObject*()> builder);
    // The template stored under `path`, or null.
    static GameObject* Load(const std::string& path);
    template <class T> static T* Load(const std::string& path);

    // Data assets: any shared object.
    template <class T> static void RegisterAsset(const std::string& path, std::shared_ptr<T> asset) {
        RegisterAssetImpl(path, std::type_index(typeid(T)), std::static_pointer_cast<void>(std::move(asset)));
    }
    template <class T>
    static void RegisterAssetLoader(const std::string& path, std::function<std::shared_ptr<T>()> loader) {
        RegisterLoaderImpl(path, std::type_index(typeid(T)), [loader = std::move(loader)]() {
            return std::static_pointer_cast<void>(loader());
        });
    }
    // The asset under `path` when it is of type T; null otherwise.
    template <class T> static std::shared_ptr<T> LoadAsset(const std::string& path) {
        return std::static_pointer_cast<T>(LoadAssetImpl(path, std::type_index(typeid(T))));
    }
    // Drops a loaded asset (the next load builds it again if a loader exists).
    static void UnloadAsset(const std::string& path);
    static bool Has(const std::string& path);

    // Forgets everything (tests).
    static void Clear();

  private:
    static void RegisterAssetImpl(const std::string& path, std::type_index type, std::shared_ptr<void> asset);
    static void RegisterLoaderImpl(const std::string& path, std::type_index type,
                                   std::function<std::shared_ptr<void>()> loader);
    static std::shared_ptr<void> LoadAssetImpl(const std::string& path, std::type_index type);
};

} // namespace engine

#include "platform/core/GameObject.h"

template <class T> T* engine::Resources::Load(const std::string& path) {
    GameObject* go = Load(path);
    return go ? go->GetComponent<T>() : nullptr;
}
