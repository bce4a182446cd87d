#include "content/templates/PresidentPrefabs.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "content/art/PresidentRig.h"
#include "foundation/GameServices.h"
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
struct AtlasLayout {
    int width = 0, height = 0;
    std::vector<engine::Rect> regions; // by part, in texels from the top-left corner
};

struct Figures {
    std::list<Built> built;
    std::map<std::pair<std::string, int>, content::art::PresidentRig> rigs;
    const content::art::ArtLibrary* art = nullptr;
};

Figures& BuiltFigures() {
    return GameServices::Current().Get<Figures>();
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

// Transparent texels between two parts in a figure's picture: linear
// filtering at a part's edge reaches one texel out, so each part's edge sees
// only its own clear border, as it does in a picture of its own.
constexpr int kAtlasGap = 2;

// Every part of one figure packed into one picture, so that a figure (and
// every copy of it) draws in one batch instead of one per part. Parts go in
// draw order on rows no wider than about the square root of their area.
AtlasLayout LayoutAtlas(const content::art::PresidentRig& rig) {
    AtlasLayout layout;
    double area = 0;
    int widest = 0;
    for (const auto& part : rig.parts) {
        area += static_cast<double>(part.width + kAtlasGap) * (part.height + kAtlasGap);
        widest = std::max(widest, part.width);
    }
    const int rowWidth = std::max(widest, static_cast<int>(std::ceil(std::sqrt(area))));
    int x = 0, y = 0, rowHeight = 0;
    for (const auto& part : rig.parts) {
        if (x > 0 && x + part.width > rowWidth) {
            x = 0;
            y += rowHeight + kAtlasGap;
            rowHeight = 0;
        }
        layout.regions.push_back(engine::Rect{static_cast<float>(x), static_cast<float>(y),
                                              static_cast<float>(part.width),
                                              static_cast<float>(part.height)});
        layout.width = std::max(layout.width, x + part.width);
        rowHeight = std::max(rowHeight, part.height);
        x += part.width + kAtlasGap;
    }
    layout.height = y + rowHeight;
    return layout;
}

engine::Image ComposeAtlas(const content::art::PresidentRig& rig, const AtlasLayout& layout,
                           const std::function<engine::Image(const std::string&)>& picture) {
    engine::Image atlas(std::max(1, layout.width), std::max(1, layout.height));
    for (size_t i = 0; i < rig.parts.size(); ++i) {
        const content::art::RigPart& part = rig.parts[i];
        const engine::Image image = picture(part.image);
        if (image.width != part.width || image.height != part.height)
            throw std::runtime_error("part " + part.image + " is " + std::to_string(image.width) + "x" +
                                     std::to_string(image.height) + ", its rig says " +
                                     std::to_string(part.width) + "x" + std::to_string(part.height));
        const engine::Rect& r = layout.regions[i];
        const size_t rowBytes = static_cast<size_t>(image.width) * 4;
        for (int y = 0; y < image.height; ++y)
            std::copy_n(image.pixel(0, y), rowBytes,
                        atlas.pixel(static_cast<int>(r.x), static_cast<int>(r.y) + y));
    }
    return atlas;
}

// The id of a figure's packed picture, next to its parts' ids
// ("president/<theme>/<level>/part/<name>" -> "president/<theme>/<level>/atlas").
std::string AtlasId(const content::art::PresidentRig& rig) {
    const std::string& first = rig.parts.front().image;
    const auto cut = first.rfind("/part/");
    return (cut == std::string::npos ? first : first.substr(0, cut)) + "/atlas";
}

// The part sprites cut from the content's figure pictures, found again while
// anything shows them, so that a figure built again shares its copies' sprites.
struct PartSprites {
    std::map<std::pair<std::string, std::pair<float, float>>, std::weak_ptr<engine::Sprite>> parts;
};
std::map<std::pair<std::string, std::pair<float, float>>, std::weak_ptr<engine::Sprite>>& CutParts() {
    return GameServices::Current().Get<PartSprites>().parts;
}

// The parts' sprites, regions of one texture. With the content's library the
// texture is the content's sprite of the figure (shared with every figure
// showing it, kept within its budget), and each part holds that sprite, so it
// counts as in use for as long as a part is shown.
std::vector<std::shared_ptr<engine::Sprite>>
PartSprites(content::art::ArtLibrary& art, const content::art::PresidentRig& rig, float pixelsPerUnit) {
    std::vector<std::shared_ptr<engine::Sprite>> out;
    if (rig.parts.empty()) return out;
    const AtlasLayout layout = LayoutAtlas(rig);
    const bool shared = ContentAssets::Initialized() && &ContentAssets::Art() == &art &&
                        ContentAssets::PixelsPerUnit() == pixelsPerUnit;
    std::shared_ptr<engine::Sprite> atlas;
    if (shared) {
        atlas = ContentAssets::ComposedSprite(AtlasId(rig),
                                              [rig, layout](const ContentAssets::PictureSource& picture) {
                                                  return ComposeAtlas(rig, layout, picture);
                                              });
    } else {
        atlas = engine::Sprite::FromImage(
            ComposeAtlas(rig, layout, [&art](const std::string& id) { return art.Get(id); }), {0.5f, 0.5f},
            pixelsPerUnit);
        atlas->SetName(AtlasId(rig));
    }
    auto& cut = CutParts();
    std::erase_if(cut, [](const auto& entry) { return entry.second.expired(); });
    for (size_t i = 0; i < rig.parts.size(); ++i) {
        const content::art::RigPart& part = rig.parts[i];
        const glm::vec2 pivot(part.pivotX, part.pivotY);
        const auto key = std::make_pair(part.image, std::make_pair(pivot.x, pivot.y));
        if (shared) {
            if (auto found = cut[key].lock(); found && found->texture() == atlas->texture()) {
                out.push_back(std::move(found));
                continue;
            }
        }
        // The part holds the figure's sprite for as long as it lives (not for
        // as long as a weak handle to it does, as a deleter would).
        struct Part {
            std::shared_ptr<engine::Sprite> atlas;
            engine::Sprite sprite;
        };
        auto held = std::make_shared<Part>(
            Part{atlas, engine::Sprite(atlas->texture(), layout.regions[i], pivot, pixelsPerUnit, {})});
        std::shared_ptr<engine::Sprite> sprite(held, &held->sprite);
        sprite->SetName(part.image);
        if (shared) cut[key] = sprite;
        out.push_back(std::move(sprite));
    }
    return out;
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
    const auto sprites = PartSprites(art, rig, pixelsPerUnit);
    for (size_t i = 0; i < rig.parts.size(); ++i) {
        const content::art::RigPart& part = rig.parts[i];
        const int bone = data->FindBone(part.bone);
        const int slot =
            data->AddSlot(part.name, bone < 0 ? 0 : bone, part.visible ? part.name : std::string());
        engine::AttachmentData attachment;
        attachment.name = part.name;
        // The sprite's pivot is the bone's point, so the attachment sits on the bone.
        attachment.sprite = sprites[i];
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
