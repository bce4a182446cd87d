/*
 * Looks up sprites and templates by id in the engine's resources and warns about the ones not
 * found. Both look-ups share one record of reported ids, held by the current game services.
 */
#include "board/BoardAssets.h"

#include <set>

#include <fmt/format.h>

#include "foundation/GameServices.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"

namespace {
// What was reported missing this run, each once.
struct Reported {
    std::set<std::string> ids;
};

void ReportMissing(const char* kind, const std::string& id) {
    auto& reported = GameServices::Current().Get<Reported>().ids;
    // The insert tells whether the key is new, and only then is a warning logged. The kind is part
    // of the key, so "Sprite:x" and "Template:x" are reported separately.
    if (reported.insert(std::string(kind) + ":" + id).second)
        engine::Log::Warning(fmt::format("{0} {1} not found", kind, id));
}
} // namespace

std::shared_ptr<engine::Sprite> BoardAssets::Sprite(const std::string& id) {
    // An empty id gives null without a warning.
    if (id.empty()) return nullptr;
    auto sprite = engine::Resources::LoadAsset<engine::Sprite>(id);
    if (!sprite) ReportMissing("Sprite", id);
    return sprite;
}

engine::GameObject* BoardAssets::Template(const std::string& id) {
    if (id.empty()) return nullptr;
    engine::GameObject* templ = engine::Resources::Load(id);
    if (!templ) ReportMissing("Template", id);
    return templ;
}
