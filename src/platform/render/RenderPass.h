#pragma once
#include <cstdint>
#include <functional>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"

namespace engine {

class Camera;
class Renderer;
class Texture;

// The engine's drawing for one Application. It plugs into the frame:
//   input step:     reads the window's events (EventPump);
//   animation step: moves the particles;
//   render step:    clears the screen, draws each camera's renderers sorted
//                   by sorting order, draws the overlay layers (the UI
//                   canvas) between them by their own order, writes the
//                   screenshots asked for, and shows the frame;
//   end of frame:   trims the text cache.
//
// An overlay layer draws in screen pixels into the same draw list as the
// world (one list per frame, so runs of one texture batch across both). A
// layer of order N is drawn after the last camera's renderers of sorting
// order ≤ N (the camera drawn last, highest depth) and before those above it.
class RenderPass {
  public:
    using LayerId = uint64_t;
    using LayerFn = std::function<void(DrawList& list)>;

    RenderPass(Application& app, RenderDevice& device);
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    // The pass of the running application, or null.
    static RenderPass* Current();

    RenderDevice& device() { return device_; }
    Application& application() { return app_; }

    LayerId AddOverlay(int sortingOrder, LayerFn draw, std::string name = {});
    void RemoveOverlay(LayerId id);
    void SetOverlayOrder(LayerId id, int sortingOrder);

    // Colour behind everything when no camera clears the screen.
    const Color& clearColor() const { return clearColor_; }
    void SetClearColor(const Color& c) { clearColor_ = c; }

    // Draws one frame now (the render step calls it).
    void Render();
    // A headless run draws only the frames somebody captures: nobody sees the
    // others, and drawing them is nearly all of a frame's cost.
    void SetDrawOnlyWhenCapturing(bool v) { drawOnlyWhenCapturing_ = v; }
    bool drawOnlyWhenCapturing() const { return drawOnlyWhenCapturing_; }
    // Builds the frame's draw list without drawing it (tests and tools).
    const DrawList& BuildFrame();
    // The same frame as the device gets it: BuildFrame's list with its fill
    // reduced (DrawList::ReduceFill) unless that is turned off.
    const DrawList& BuildDrawnFrame();
    // On by default; off draws the built list as it is (to compare the two),
    // with no retained backdrop either.
    void SetReduceFill(bool v) { reduceFill_ = v; }
    // After each frame from the second on, the device prepares one kind of
    // drawing it has not done yet (RenderDevice::PrepareDrawKinds), until it
    // has done them all: where frames should come evenly (a window). Off by
    // default.
    void SetPrepareDrawKinds(bool v) { prepareDrawKinds_ = v; }
    // Pictures about to be shown (a waiting panel's): after each frame a few
    // megabytes' worth are looked over for the fill reduction and uploaded,
    // so the frame that first draws them does neither. Ignored by a pass that
    // draws only for captures. How many are still waiting.
    void PrepareAhead(const std::shared_ptr<Texture>& texture);
    size_t preparingAhead() const { return ahead_.size(); }
    bool reduceFill() const { return reduceFill_; }

    // The retained backdrop: when the bottom of the frame's list (from its
    // first draw on) has stayed the same for a few frames, it is drawn once
    // into a picture of the screen that the following frames draw unblended
    // in its place, until it changes. How many of the list's indices it
    // stands for (0 for none), and how many times one was drawn.
    int backdropIndices() const { return backdrop_.picture ? backdrop_.indices : 0; }
    int backdropBuilds() const { return backdropBuilds_; }

    // Baked pictures: a large stretched picture (a panel's nine slices, a
    // glow scaled up) that has been drawn the same way for a few frames is
    // drawn once into a picture of its size on the screen, which the
    // following frames draw texel for texel in its place (sampled without
    // filtering, its opaque middle unblended) while it stays the same. Not
    // on a software renderer. How many are kept now, how many were drawn.
    int bakedPictures() const;
    int bakeBuilds() const { return bakeBuilds_; }

    // What the last frame cost the device.
    const RenderStats& lastFrameStats() const { return lastStats_; }
    int lastFrameRendererCount() const { return lastRenderers_; }

  private:
    bool drawOnlyWhenCapturing_ = false;
    bool reduceFill_ = true;
    bool prepareDrawKinds_ = false;
    struct Ahead {
        std::weak_ptr<Texture> texture;
        bool lookedOver = false;
    };
    std::deque<Ahead> ahead_;
    void PrepareSomeAhead();
    struct Layer {
        LayerId id;
        int order;
        uint64_t seq;
        LayerFn fn;
        std::string name;
    };
    struct Item {
        Ref<Renderer> renderer;
        int order;
        float depth;
        uint64_t seq;
    };
    // A list as it was drawn: its textures' versions beside it, since the
    // textures themselves may be gone by the time it is compared.
    struct Snapshot {
        DrawList list;
        std::vector<uint64_t> versions; // per command
        Color clear;
        int width = 0, height = 0;
    };
    struct Backdrop {
        std::shared_ptr<Texture> picture;
        Snapshot shows;
        int indices = 0;
    };
    struct Bake {
        DrawList seen; // the command as it was last drawn
        uint64_t version = 0;
        std::shared_ptr<Texture> picture;
        // On its way to the picture, stage after stage on frames of their own:
        // drawn on the device, its pixels read back (`pixels`, the first
        // `rowsRead` rows of them so far), then uploaded and drawn in the
        // command's place. A large picture is read and uploaded a band of rows
        // a frame.
        std::shared_ptr<Texture> drawn, ready;
        Image pixels;
        int rowsRead = 0;
        IntRect area;
        int64_t lastFrame = -1;
        int frames = 0; // frames in a row it was drawn the same way
        bool failed = false;
    };
    Color FrameClearColor() const;
    void UpdateBackdrop(const Color& clear);
    const DrawList& ApplyBakes(const DrawList& list, const IntRect& screen);
    const DrawList& BuildDrawnFrame(const Color& clear);
    void DrawLayer(Layer& layer);
    void DrawLayersUpTo(int order, size_t& next, bool all);
    void DrawCamera(Camera& camera, bool last, size_t& nextLayer);

    Application& app_;
    RenderDevice& device_;
    std::vector<Application::HookId> hooks_;
    std::vector<std::shared_ptr<Layer>> layers_;
    std::vector<std::shared_ptr<Layer>> frameLayers_;
    LayerId nextLayer_ = 1;
    uint64_t layerSeq_ = 0;
    Color clearColor_ = Color::black();
    DrawList list_;
    DrawList drawn_;
    DrawList over_; // the list with the backdrop in place of its bottom
    Snapshot previous_;
    std::vector<uint64_t> versions_; // of list_'s commands, this frame
    int agreedBefore_ = 0;           // indices the two frames before this one had in common
    int rejected_ = -1;              // a prefix found not worth keeping, not weighed again
    int64_t lastBuilt_ = -1;
    Backdrop backdrop_;
    // The picture of a backdrop let go, kept a moment for the next one to be drawn into.
    std::shared_ptr<Texture> spareBackdrop_;
    int64_t spareSince_ = 0;
    int backdropBuilds_ = 0;
    std::vector<Bake> bakes_;
    std::vector<DrawList::Baked> baked_; // this frame's, scratch
    DrawList withBakes_;
    DrawList bakeList_;
    int bakeBuilds_ = 0;
    std::vector<Item> items_;
    RenderStats lastStats_;
    int lastRenderers_ = 0;
    bool building_ = false;
};

} // namespace engine
