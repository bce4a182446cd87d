#include "platform/render/RenderPass.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/EventPump.h"
#include "platform/render/FrameLoop.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderState.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"

namespace engine {
RenderPass::RenderPass(Application& app, RenderDevice& device) : app_(app), device_(device) {
    hooks_.push_back(app_.AddHook(
        Application::Phase::Input, [this] { EventPump::Instance().Pump(&app_, &device_); },
        Application::HookPlace::EventPump));
    hooks_.push_back(app_.AddHook(
        Application::Phase::Animate,
        [] { ParticleSystem::StepAll(Time::deltaTime(), Time::unscaledDeltaTime()); },
        Application::HookPlace::Particles));
    hooks_.push_back(app_.AddHook(
        Application::Phase::Render, [this] { Render(); }, Application::HookPlace::RenderPass));
    hooks_.push_back(app_.AddHook(
        Application::Phase::EndOfFrame, [] { TextCache::Instance().EndFrame(); },
        Application::HookPlace::TextCache));
    RuntimeParts::render().pass = this;
}

RenderPass::~RenderPass() {
    if (Application::Current() == &app_)
        for (auto id : hooks_)
            app_.RemoveHook(id);
    if (RuntimeParts::render().pass == this) RuntimeParts::render().pass = nullptr;
}

RenderPass* RenderPass::Current() {
    return RuntimeParts::render().pass;
}

RenderPass::LayerId RenderPass::AddOverlay(int sortingOrder, LayerFn draw, std::string name) {
    const LayerId id = nextLayer_++;
    layers_.push_back(
        std::make_shared<Layer>(Layer{id, sortingOrder, layerSeq_++, std::move(draw), std::move(name)}));
    return id;
}

void RenderPass::RemoveOverlay(LayerId id) {
    for (auto& l : layers_)
        if (l->id == id) l->fn = nullptr; // a frame in progress holds it and skips it
    layers_.erase(std::remove_if(layers_.begin(), layers_.end(), [&](const auto& l) { return l->id == id; }),
                  layers_.end());
}

void RenderPass::SetOverlayOrder(LayerId id, int sortingOrder) {
    for (auto& l : layers_)
        if (l->id == id) l->order = sortingOrder;
}

void RenderPass::DrawLayer(Layer& layer) {
    if (!layer.fn) return;
    const int depth = list_.clipDepth();
    layer.fn(list_);
    // A layer that left clips pushed does not clip what follows.
    while (list_.clipDepth() > depth)
        list_.PopClip();
}

void RenderPass::DrawLayersUpTo(int order, size_t& next, bool all) {
    while (next < frameLayers_.size() && (all || frameLayers_[next]->order < order))
        DrawLayer(*frameLayers_[next++]);
}

void RenderPass::DrawCamera(Camera& camera, bool last, size_t& nextLayer) {
    RenderContext ctx;
    ctx.list = &list_;
    ctx.camera = &camera;
    ctx.worldToScreen = camera.worldToScreenMatrix();
    ctx.perspective = !camera.orthographic();
    ctx.pixelsPerUnit = camera.PixelsPerUnit();

    const Rect pr = camera.pixelRect();
    const IntRect clip{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(pr.y)),
                       static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    const bool partial = clip != IntRect{0, 0, device_.width(), device_.height()};
    if (partial) list_.PushClip(clip);
    if (partial && camera.clearFlags() == Camera::ClearFlags::SolidColor)
        list_.AddSolidRect(pr, Color32::From(camera.backgroundColor()));

    const Transform* ct = camera.transform();
    const glm::vec3 eye = ct ? ct->position() : glm::vec3(0.0f);
    const glm::vec3 forward = ct ? ct->rotation() * glm::vec3(0, 0, 1) : glm::vec3(0, 0, 1);
    const uint32_t mask = camera.cullingMask();
    items_.clear();
    for (Renderer* r : Renderer::enabledRenderers()) {
        const GameObject* go = r->gameObject();
        if (!go) continue;
        const int layer = go->layer();
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        const float depth = glm::dot(r->transform()->position() - eye, forward);
        items_.push_back({Ref<Renderer>(r), r->sortingOrder(), depth, r->enableOrder()});
    }
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    // Held by handle: code run by a layer or a renderer may destroy one further down the list.
    for (const Item& it : items_) {
        if (last) DrawLayersUpTo(it.order, nextLayer, false);
        Renderer* r = it.renderer.get();
        if (!r) continue;
        r->Render(ctx);
        r->visible_ = true;
    }
    lastRenderers_ += static_cast<int>(items_.size());
    if (partial) list_.PopClip();
}

const DrawList& RenderPass::BuildFrame() {
    list_.Clear();
    lastRenderers_ = 0;
    for (Renderer* r : Renderer::enabledRenderers())
        r->visible_ = false;
    frameLayers_ = layers_;
    std::stable_sort(frameLayers_.begin(), frameLayers_.end(), [](const auto& a, const auto& b) {
        return a->order != b->order ? a->order < b->order : a->seq < b->seq;
    });
    size_t nextLayer = 0;
    const std::vector<Camera*> cameras = Camera::allCameras();
    for (size_t i = 0; i < cameras.size(); ++i)
        DrawCamera(*cameras[i], i + 1 == cameras.size(), nextLayer);
    DrawLayersUpTo(0, nextLayer, true);
    frameLayers_.clear();
    return list_;
}

namespace {

// Screens' worth of a backdrop's bottom worth keeping: drawing the kept
// picture costs about one screen of unblended fill a frame, and what it stands
// for must cost clearly more.
constexpr double kBackdropMinScreens = 1.5;
// An extension of a kept backdrop worth drawing it again for.
constexpr double kBackdropMinGrowth = 0.1;
// Frames a backdrop's picture let go is kept for the next one to be drawn into.
constexpr int64_t kSpareBackdropFrames = 60;

uint64_t VersionOf(const Texture* t) {
    return (t ? t : Texture::White().get())->version();
}

// How many indices at the start of `list` (drawn with `versions` now) draw the
// same as in `was`: same commands, textures, clips and blend, same triangles
// with the same vertices. Ends on a whole quad of its command, so that the rest
// of a command of rectangles stays rectangles.
int CommonPrefix(const DrawList& list, const std::vector<uint64_t>& versions, const DrawList& was,
                 const std::vector<uint64_t>& wasVersions) {
    const auto& ca = list.commands();
    const auto& cb = was.commands();
    const auto& ia = list.indices();
    const auto& ib = was.indices();
    const auto& va = list.vertices();
    const auto& vb = was.vertices();
    auto clipOf = [](const DrawList& l, int clip) {
        return clip >= 0 && static_cast<size_t>(clip) < l.clips().size()
                   ? l.clips()[static_cast<size_t>(clip)]
                   : IntRect{0, 0, -1, -1};
    };
    auto sameVertex = [](const Vertex& a, const Vertex& b) {
        return a.position == b.position && a.color == b.color && a.uv == b.uv;
    };
    int agreed = 0;
    for (size_t c = 0; c < ca.size() && c < cb.size(); ++c) {
        const DrawList::Command& a = ca[c];
        const DrawList::Command& b = cb[c];
        if (a.texture != b.texture || versions[c] != wasVersions[c] || a.blend != b.blend ||
            a.firstIndex != agreed || b.firstIndex != agreed || clipOf(list, a.clip) != clipOf(was, b.clip) ||
            agreed + a.indexCount > static_cast<int>(ia.size()) ||
            agreed + b.indexCount > static_cast<int>(ib.size()))
            return agreed;
        const int n = std::min(a.indexCount, b.indexCount) - std::min(a.indexCount, b.indexCount) % 3;
        int same = 0;
        for (; same < n; same += 3) {
            bool equal = true;
            for (int k = 0; k < 3 && equal; ++k) {
                const int x = ia[static_cast<size_t>(agreed + same + k)];
                const int y = ib[static_cast<size_t>(agreed + same + k)];
                equal = x == y && x >= 0 && static_cast<size_t>(x) < va.size() &&
                        static_cast<size_t>(x) < vb.size() &&
                        sameVertex(va[static_cast<size_t>(x)], vb[static_cast<size_t>(x)]);
            }
            if (!equal) break;
        }
        if (same < a.indexCount || same < b.indexCount) return agreed + same - same % 6;
        agreed += same;
    }
    return agreed;
}

double ScreensFilled(const DrawList& list, int from, int to, const IntRect& screen) {
    DrawList part;
    part.AssignPrefix(list, to);
    double area = 0;
    for (const DrawList::Command& c : part.commands())
        if (c.firstIndex + c.indexCount > from) {
            DrawList::Command cut = c;
            cut.firstIndex = std::max(c.firstIndex, from);
            cut.indexCount = c.firstIndex + c.indexCount - cut.firstIndex;
            area += CoveredArea(part, cut, screen);
        }
    return area / std::max(1.0, static_cast<double>(screen.width) * screen.height);
}

} // namespace

Color RenderPass::FrameClearColor() const {
    // The first full-screen camera's background clears the screen.
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (!cameras.empty() && cameras.front()->clearFlags() == Camera::ClearFlags::SolidColor &&
        cameras.front()->rect() == Rect{0, 0, 1, 1})
        return cameras.front()->backgroundColor();
    return clearColor_;
}

void RenderPass::UpdateBackdrop(const Color& clear) {
    const int w = device_.width(), h = device_.height();
    const IntRect screen{0, 0, w, h};
    std::vector<uint64_t>& versions = versions_;
    versions.clear();
    for (const DrawList::Command& c : list_.commands())
        versions.push_back(VersionOf(c.texture));
    auto sameScreen = [&](const Snapshot& s) {
        return s.width == w && s.height == h && s.clear.r == clear.r && s.clear.g == clear.g &&
               s.clear.b == clear.b && s.clear.a == clear.a;
    };

    // A backdrop holds while the bottom of the list is still what it shows; its
    // picture, let go, is kept a moment for the next one to be drawn into.
    if (backdrop_.picture &&
        (!sameScreen(backdrop_.shows) ||
         CommonPrefix(list_, versions, backdrop_.shows.list, backdrop_.shows.versions) < backdrop_.indices)) {
        spareBackdrop_ = std::move(backdrop_.picture);
        spareSince_ = Time::frameCount();
        backdrop_ = {};
    }
    if (spareBackdrop_ && Time::frameCount() - spareSince_ > kSpareBackdropFrames) spareBackdrop_.reset();

    // The same list built again within a frame tells nothing new.
    if (Time::frameCount() == lastBuilt_) return;
    lastBuilt_ = Time::frameCount();
    const int agreed =
        sameScreen(previous_) ? CommonPrefix(list_, versions, previous_.list, previous_.versions) : 0;
    if (agreed < rejected_) rejected_ = -1;             // what was weighed has changed
    const int stable = std::min(agreed, agreedBefore_); // the same over the last three frames
    agreedBefore_ = agreed;
    previous_.list = list_;
    previous_.versions.swap(versions); // the scratch is filled afresh next frame
    previous_.clear = clear;
    previous_.width = w;
    previous_.height = h;

    const int kept = backdrop_.picture ? backdrop_.indices : 0;
    if (stable <= kept || stable == rejected_) return;
    const double worth = kept > 0 ? kBackdropMinGrowth : kBackdropMinScreens;
    if (ScreensFilled(list_, kept, stable, screen) < worth) {
        rejected_ = stable;
        return;
    }
    Backdrop b;
    b.shows = previous_;
    b.shows.list.AssignPrefix(list_, stable);
    b.shows.versions.resize(b.shows.list.commands().size());
    b.indices = stable;
    DrawList reduced;
    reduced.ReduceFill(b.shows.list, screen, !device_.isSoftware());
    // Into the picture of the backdrop it replaces, or of one let go a moment ago.
    std::shared_ptr<Texture> spare = backdrop_.picture ? std::move(backdrop_.picture) : std::move(spareBackdrop_);
    backdrop_ = {};
    b.picture = device_.DrawToTexture(clear, reduced, 0, 0, std::move(spare));
    if (!b.picture) {
        rejected_ = stable;
        return;
    }
    ++backdropBuilds_;
    backdrop_ = std::move(b);
}

namespace {
// A picture is baked when it fills this share of the screen, once it has been
// drawn the same way for this many frames. Baked pictures are kept while they
// are drawn and for five minutes after (a popup that shows again finds its
// panel ready), within a budget of screens' worth of pixels, the least
// recently drawn going first; candidates are forgotten as soon as a frame
// misses them.
constexpr float kMinBakeShare = 0.02f;
constexpr int kBakeAfterFrames = 3;
constexpr size_t kMaxCandidates = 16;
constexpr int64_t kKeepBakedFrames = 5 * 60 * 60;
constexpr double kBakeBudgetScreens = 1.5;
// The pixels of a picture read back or uploaded in one frame: a panel as tall
// as the screen at 1080x1920 takes four frames each way, a smaller one one.
constexpr size_t kBakeBandBytes = 2u << 20;
// The pixels of pictures prepared ahead after a frame, uploaded or looked over.
constexpr size_t kAheadBytesPerFrame = 4u << 20;
} // namespace

int RenderPass::bakedPictures() const {
    int n = 0;
    for (const Bake& b : bakes_)
        n += b.picture != nullptr;
    return n;
}

const DrawList& RenderPass::ApplyBakes(const DrawList& list, const IntRect& screen) {
    const int64_t frame = Time::frameCount();
    const float minArea =
        kMinBakeShare * static_cast<float>(screen.width) * static_cast<float>(screen.height);
    const size_t budget = static_cast<size_t>(kBakeBudgetScreens * screen.width * screen.height * 4.0);
    auto bytesOf = [](const IntRect& a) { return static_cast<size_t>(a.width) * a.height * 4; };
    baked_.clear();
    size_t candidates = 0, bytes = 0;
    for (const Bake& b : bakes_) {
        if (b.picture)
            bytes += bytesOf(b.area);
        else
            ++candidates;
    }
    // The largest command ready to be baked this frame: its entry and its place in baked_.
    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t pending = kNone, pendingAt = 0;
    const auto& commands = list.commands();
    for (size_t k = 0; k < commands.size(); ++k) {
        IntRect area;
        if (!list.FindBakeable(static_cast<int>(k), screen, minArea, area)) continue;
        const int command = static_cast<int>(k);
        const uint64_t version = commands[k].texture->version();
        size_t e = 0;
        while (e < bakes_.size() && !(bakes_[e].version == version && bakes_[e].area == area &&
                                      list.SameCommand(command, bakes_[e].seen, 0)))
            ++e;
        if (e == bakes_.size()) {
            if (candidates >= kMaxCandidates) continue;
            ++candidates;
            Bake& b = bakes_.emplace_back();
            b.seen.AssignBake(list, command, {0.0f, 0.0f}, commands[k].blend);
            b.version = version;
            b.area = area;
        }
        Bake& b = bakes_[e];
        if (b.lastFrame != frame) {
            b.frames = b.lastFrame == frame - 1 ? b.frames + 1 : 1;
            b.lastFrame = frame;
        }
        if (b.picture) {
            baked_.push_back({command, b.picture.get(), b.area});
        } else if (!b.failed && b.frames >= kBakeAfterFrames && bytesOf(area) <= budget &&
                   (pending == kNone || bytesOf(area) > bytesOf(bakes_[pending].area))) {
            pending = e;
            pendingAt = baked_.size();
            baked_.push_back({command, nullptr, b.area});
        }
    }

    // One new picture at a time, the largest first, in three steps on three
    // frames: drawn, read back, uploaded (together a frame's worth of work on a
    // rasteriser on the CPU), so a popup's pictures spread over its first
    // frames instead of stalling one.
    if (pending != kNone) {
        Bake& b = bakes_[pending];
        // Room for it: the least recently drawn go first.
        while (bytes + bytesOf(b.area) > budget) {
            Bake* oldest = nullptr;
            for (Bake& o : bakes_)
                if (o.picture && o.lastFrame < frame && (!oldest || o.lastFrame < oldest->lastFrame))
                    oldest = &o;
            if (!oldest) break;
            bytes -= bytesOf(oldest->area);
            oldest->picture.reset();
            oldest->lastFrame = -1; // forgotten below
        }
        if (bytes + bytesOf(b.area) <= budget) {
            const int bandRows = std::max(1, static_cast<int>(kBakeBandBytes / bytesOf({0, 0, b.area.width, 1})));
            if (b.ready) {
                if (device_.PrepareRows(*b.ready, bandRows)) {
                    b.picture = std::move(b.ready);
                    baked_[pendingAt].picture = b.picture.get();
                    ++bakeBuilds_;
                }
            } else if (b.drawn) {
                // Read back into a picture of the usual kind: a renderer may sample one it drew into
                // more slowly, and with the pixels at hand the fill reduction finds its opaque middle.
                // From the frame after the drawing, so the read waits for nothing.
                if (b.pixels.empty()) b.pixels = Image::Unfilled(b.drawn->width(), b.drawn->height());
                const int rows = std::min(bandRows, b.pixels.height - b.rowsRead);
                if (!device_.ReadRows(*b.drawn, b.rowsRead, rows, b.pixels)) {
                    b.failed = true;
                    b.drawn.reset();
                    b.pixels = {};
                } else if ((b.rowsRead += rows) == b.pixels.height) {
                    b.drawn.reset();
                    b.ready = Texture::Create(std::move(b.pixels), {FilterMode::Point, false});
                    b.pixels = {};
                    // The fill reduction's table of its opaque parts, made now rather than on the
                    // frame that first draws it.
                    b.ready->RegionOpaque(0, 0, 1, 1);
                }
            } else {
                bakeList_.AssignBake(list, baked_[pendingAt].command,
                                     {static_cast<float>(b.area.x), static_cast<float>(b.area.y)},
                                     BlendMode::Opaque);
                b.drawn = device_.DrawToTexture(Color(0, 0, 0, 0), bakeList_, b.area.width, b.area.height);
                b.failed = b.drawn == nullptr;
            }
        }
    }
    // Candidates not drawn this frame go, and baked pictures long out of use.
    std::erase_if(bakes_, [&](const Bake& b) {
        return b.picture ? frame - b.lastFrame > kKeepBakedFrames : b.lastFrame < frame;
    });
    std::erase_if(baked_, [](const DrawList::Baked& d) { return d.picture == nullptr; });
    if (baked_.empty()) return list;
    withBakes_.AssignBaked(list, baked_);
    return withBakes_;
}

void RenderPass::PrepareAhead(const std::shared_ptr<Texture>& texture) {
    if (!texture || drawOnlyWhenCapturing_) return;
    for (const Ahead& a : ahead_)
        if (a.texture.lock() == texture) return;
    ahead_.push_back({texture, false});
}

void RenderPass::PrepareSomeAhead() {
    size_t spent = 0;
    while (!ahead_.empty() && spent < kAheadBytesPerFrame) {
        Ahead& a = ahead_.front();
        const std::shared_ptr<Texture> t = a.texture.lock();
        if (!t || t->width() <= 0 || t->height() <= 0 || t->deviceHeld()) {
            ahead_.pop_front();
            continue;
        }
        const size_t row = static_cast<size_t>(t->width()) * 4;
        if (!a.lookedOver) {
            // What the fill reduction asks of a picture, worked out once and kept with it.
            t->RegionOpaque(0, 0, 1, 1);
            t->silhouette();
            a.lookedOver = true;
            spent += row * static_cast<size_t>(t->height()) / 2;
            continue;
        }
        const int rows = std::min(t->height(), static_cast<int>(std::max<size_t>(1, kBakeBandBytes / row)));
        spent += row * static_cast<size_t>(rows);
        if (device_.PrepareRows(*t, rows)) ahead_.pop_front();
    }
}

const DrawList& RenderPass::BuildDrawnFrame() {
    return BuildDrawnFrame(FrameClearColor());
}

const DrawList& RenderPass::BuildDrawnFrame(const Color& clear) {
    BuildFrame();
    if (!reduceFill_) {
        backdrop_ = {};
        return list_;
    }
    const IntRect screen{0, 0, device_.width(), device_.height()};
    UpdateBackdrop(clear);
    const DrawList* list = &list_;
    if (backdrop_.picture) {
        over_.AssignOver(backdrop_.picture.get(), screen, list_, backdrop_.indices);
        list = &over_;
    }
    if (!device_.isSoftware()) list = &ApplyBakes(*list, screen);
    drawn_.ReduceFill(*list, screen, !device_.isSoftware());
    return drawn_;
}

void RenderPass::Render() {
    if (building_) return;
    if (drawOnlyWhenCapturing_ && !ScreenCapture::pending()) return;
    building_ = true;
    device_.RefreshSize();
    const Color clear = FrameClearColor();
    const DrawList* list = nullptr;
    try {
        list = &BuildDrawnFrame(clear);
    } catch (...) {
        building_ = false;
        throw;
    }
    device_.ResetStats();
    // Below the full rate (the board idle, the window behind another) the CPU a frame takes is what
    // counts: the device may draw only what changed. At the full rate, how soon the frame is done.
    device_.DrawFrame(clear, *list, FramePacer::WantedFrameRate(app_) >= FramePacer::FrameRate());
    lastStats_ = device_.stats();
    ScreenCapture::WritePending(device_);
    device_.Present();
    // Frames after the first, which the start waits for.
    if (prepareDrawKinds_ && Time::frameCount() > 1) prepareDrawKinds_ = device_.PrepareDrawKinds(1);
    PrepareSomeAhead();
    building_ = false;
}

} // namespace engine
