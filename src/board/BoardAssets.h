#pragma once
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Sprite;
} // namespace engine

// The content model names pictures and templates by id; the content code
// registers them with engine::Resources (sprites as data assets, templates as
// templates) under those ids. These look-ups return null for an id nothing
// registered, logging it once per id so a gap in the content is visible
// without flooding the log every frame.
namespace BoardAssets {
std::shared_ptr<engine::Sprite> Sprite(const std::string& id);
engine::GameObject* Template(const std::string& id);
} // namespace BoardAssets
