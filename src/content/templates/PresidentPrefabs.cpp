#include "content/templates/PresidentPrefabs.h"

#include <algorithm>
#include <cstddef>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/art/PresidentRig.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Sprite.h"

namespace content::templates {
namespace {

using engine::BoneTimeline;
using KeyList = std::vector<BoneTimeline::Key>;

// One breath: up and back over two seconds, eased by extra keys.
constexpr float kBreath = 2.0f;

void AddBreathing(engine::AnimationData& anim, int body, int head, float unit) {
    if (body >= 0)
        anim.Scale(body, KeyList{{0.0f, {1.0f, 1.0f}},
                                 {0.5f, {1.0f, 1.012f}},
                                 {1.0f, {1.0f, 1.02f}},
                                 {1.5f, {1.0f, 1.012f}},
                                 {kBreath, {1.0f, 1.0f}}});
    if (head >= 0) {
        const float lift = 3.0f / unit;
        anim.Translate(head, KeyList{{0.0f, {0.0f, 0.0f}},
                                     {0.5f, {0.0f, lift * 0.6f}},
                                     {1.0f, {0.0f, lift}},
                                     {1.5f, {0.0f, lift * 0.6f}},
                                     {kBreath, {0.0f, 0.0f}}});
        anim.Rotate(head, KeyList{{0.0f, {0.0f, 0.0f}},
                                  {0.6f, {1.2f, 0.0f}},
                                  {1.4f, {-1.2f, 0.0f}},
                                  {kBreath, {0.0f, 0.0f}}});
    }
}

// The figures built as templates this run, most recent first, and the rig of
// every figure built (bones and part placement, without pixels). A template
// holds its figure's pictures for as long as it lives and a long run climbs
// through many levels, so only the most recent stay; a figure asked for again
// is put together from its rig and the pictures its copies on screen still
// show, or the ones the content keeps.
struct Built {
    engine::Ref<engine::GameObject> figure;
    std::string themeId;
    int level = 0;
};
struct Figures {
    std::list<Built> built;
    std::map<std::pair<std::string, int>, content::art::PresidentRig> rigs;
    const content::art::ArtLibrary* art = nullptr;
};

Figures& BuiltFigures() {
    static Figures figures;
    return figures;
}

const content::art::PresidentRig& FigureRig(content::art::ArtLibrary& art, const std::string& themeId,
                                            int level) {
    Figures& figures = BuiltFigures();
    // The rigs are in the pixels of one library at one scale.
    if (figures.art != &art) {
        figures.rigs.clear();
        figures.art = &art;
    }
    const auto key = std::make_pair(themeId, level);
    if (auto it = figures.rigs.find(key); it != figures.rigs.end()) return it->second;
    return figures.rigs.emplace(key, art.Rig(themeId, level)).first->second;
}

void KeepBuilt(engine::GameObject* figure, const std::string& themeId, int level) {
    auto& built = BuiltFigures().built;
    built.remove_if([](const Built& t) { return !t.figure; });
    built.push_front(Built{engine::Ref<engine::GameObject>(figure), themeId, level});
    while (built.size() > kKeptFigureTemplates) {
        if (engine::GameObject* oldest = built.back().figure.get()) engine::DestroyImmediate(oldest);
        built.pop_back();
    }
}

// A part's picture: through the content's sprites when they come from this
// library, so a figure built again shares the pictures its copies still show.
std::shared_ptr<engine::Sprite> PartSprite(content::art::ArtLibrary& art, const content::art::RigPart& part,
                                           float pixelsPerUnit) {
    const glm::vec2 pivot(part.pivotX, part.pivotY);
    if (ContentAssets::Initialized() && &ContentAssets::Art() == &art &&
        ContentAssets::PixelsPerUnit() == pixelsPerUnit)
        return ContentAssets::Sprite(part.image, pivot);
    auto sprite = engine::Sprite::FromImage(art.Get(part.image), pivot, pixelsPerUnit);
    sprite->SetName(part.image);
    return sprite;
}

} // namespace

std::shared_ptr<engine::SkeletonData> BuildPresidentSkeleton(content::art::ArtLibrary& art,
                                                             const content::art::PresidentRig& rig,
                                                             const std::string& name, float pixelsPerUnit) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = name;
    for (const auto& bone : rig.bones) {
        const content::art::RigBone* parent = bone.parent.empty() ? nullptr : rig.Bone(bone.parent);
        const glm::vec2 offset(bone.x - (parent ? parent->x : 0.0f), bone.y - (parent ? parent->y : 0.0f));
        data->AddBone(bone.name, parent ? data->FindBone(parent->name) : -1, offset / pixelsPerUnit);
    }
    for (const auto& part : rig.parts) {
        const int bone = data->FindBone(part.bone);
        const int slot =
            data->AddSlot(part.name, bone < 0 ? 0 : bone, part.visible ? part.name : std::string());
        engine::AttachmentData attachment;
        attachment.name = part.name;
        // The sprite's pivot is the bone's point, so the attachment sits on the bone.
        attachment.sprite = PartSprite(art, part, pixelsPerUnit);
        data->AddAttachment(slot, std::move(attachment));
    }

    const int body = data->FindBone("body");
    const int head = data->FindBone("head");
    AddBreathing(data->AddAnimation("idle", kBreath), body, head, pixelsPerUnit);

    engine::AnimationData& blink = data->AddAnimation("idle_blink", kBreath);
    AddBreathing(blink, body, head, pixelsPerUnit);
    const int open = data->FindSlot("eyes_open");
    const int closed = data->FindSlot("eyes_closed");
    if (open >= 0 && closed >= 0) {
        blink.Attachment(open, {{0.0f, "eyes_open"}, {0.9f, ""}, {1.02f, "eyes_open"}});
        blink.Attachment(closed, {{0.0f, ""}, {0.9f, "eyes_closed"}, {1.02f, ""}});
    }
    data->Validate();
    return data;
}

engine::GameObject* BuildPresidentPrefab(content::art::ArtLibrary& art, const std::string& themeId,
                                         int level) {
    const content::art::PresidentRig& rig = FigureRig(art, themeId, level);
    const float ppu = 100.0f * static_cast<float>(art.scale());
    const std::string name = "president/" + themeId + "/" + std::to_string(level);
    engine::GameObject* root = engine::GameObject::CreateTemplate(name);
    auto* figure = engine::SkeletonAnimation::AddTo(root, BuildPresidentSkeleton(art, rig, name, ppu));
    figure->startingAnimation = "idle";
    figure->startingLoop = true;
    figure->meshRenderer()->SetSortingOrder(kPresidentSortingOrder);
    return root;
}

void RegisterPresidentPrefabs(content::art::ArtLibrary& art) {
    const auto themes = ThemeResource::Instance();
    if (!themes) {
        engine::Log::Error("RegisterPresidentPrefabs: ThemeResource not found");
        return;
    }
    // Figures of an earlier registration were built from its library.
    ReleasePresidentPrefabs();
    for (const auto& theme : themes->Themes()) {
        for (size_t level = 0; level < theme->sprites.size(); ++level) {
            const std::string& id = theme->sprites[level]->prefab;
            if (id.empty()) continue;
            engine::Resources::RegisterTemplateBuilder(
                id,
                [&art, themeId = theme->id, l = static_cast<int>(level),
                 failed = std::make_shared<bool>(false)]() -> engine::GameObject* {
                    // A figure the art cannot draw is reported once, not on every redraw.
                    if (*failed) return nullptr;
                    try {
                        engine::GameObject* figure = BuildPresidentPrefab(art, themeId, l);
                        KeepBuilt(figure, themeId, l);
                        return figure;
                    } catch (const std::exception& e) {
                        *failed = true;
                        engine::Log::Error("President " + themeId + "/" + std::to_string(l) + ": " +
                                           e.what());
                        return nullptr;
                    }
                });
        }
    }
}

void KeepPresidentPrefabsFor(const std::string& themeId, const std::vector<int>& levels) {
    auto& built = BuiltFigures().built;
    for (auto it = built.begin(); it != built.end();) {
        if (it->figure && it->themeId == themeId &&
            std::binary_search(levels.begin(), levels.end(), it->level)) {
            ++it;
            continue;
        }
        if (engine::GameObject* go = it->figure.get()) engine::DestroyImmediate(go);
        it = built.erase(it);
    }
}

void ReleasePresidentPrefabs() {
    Figures& figures = BuiltFigures();
    for (const auto& t : figures.built)
        if (engine::GameObject* go = t.figure.get()) engine::DestroyImmediate(go);
    figures.built.clear();
    figures.rigs.clear();
    figures.art = nullptr;
}

std::size_t BuiltPresidentPrefabs() {
    auto& built = BuiltFigures().built;
    built.remove_if([](const Built& t) { return !t.figure; });
    return built.size();
}

} // namespace content::templates
