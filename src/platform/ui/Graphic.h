#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transient.h"
#include "platform/render/DrawList.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class Canvas;
class RectTransform;

// Triangles of a UI element in its local units, in runs of one texture.
struct UIMesh {
    struct Part {
        std::shared_ptr<Texture> texture; // null: solid colour
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };
    std::vector<Vertex> vertices; // positions in local units
    std::vector<int> indices;     // into vertices
    std::vector<Part> parts;

    void Clear();
    bool empty() const { return indices.empty(); }
    // Starts a run with this texture (continues the last one when it is the same).
    void SetTexture(std::shared_ptr<Texture> texture);
    int AddVertex(glm::vec2 position, Color32 color, glm::vec2 uv);
    void AddTriangle(int a, int b, int c);
    // Corners bottom-left, bottom-right, top-right, top-left.
    void AddQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, Color32 color);
};

// Base of everything a canvas draws (images, texts). It rebuilds its local
// triangles only when its content or its rectangle changes, and the screen
// copy of them only when its transform, tint or faded alpha changes, so a
// still interface costs a copy of vertices per element and frame.
class Graphic : public Behaviour {
  public:
    const Color& color() const { return color_; }
    void SetColor(const Color& c);
    // Whether pointers hit it (the event system's ray cast).
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    RectTransform* rectTransform() const;
    // The nearest canvas above it (or on its own object), null when none.
    Canvas* canvas() const;
    // Its place in the drawing order of its canvas in the last frame (−1: not drawn).
    int depth() const { return depth_; }

    // Fades an extra tint over the colour (the pressed and disabled looks of
    // buttons), over `duration` seconds of real time; 0 sets it at once.
    void CrossFadeColor(const Color& target, float duration, bool useAlpha = true);
    void CrossFadeAlpha(float alpha, float duration);
    Color currentTint() const;

    // Whether the screen point falls inside its rectangle (groups and masks are the ray cast's part).
    virtual bool Raycast(glm::vec2 screenPoint) const;

    void SetVerticesDirty();
    void SetLayoutDirty() {
        ++layoutVersion_;
        if (Transform* t = transform()) t->MarkLayoutDirty();
    }
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }
    uint64_t layoutVersion() const { return layoutVersion_; }

    // The local triangles, rebuilt first when stale.
    const UIMesh& mesh() { return mesh(canvas()); }
    const UIMesh& mesh(const Canvas* drawnBy);
    // Appends its triangles in screen pixels to `list`, with `alpha` (the
    // canvas groups above it) multiplied in. Returns false when it drew
    // nothing (empty, transparent, or entirely outside `clip`).
    bool Draw(DrawList& list, const Canvas* drawnBy, float alpha, const IntRect* clip);

    void OnEnable() override { SetAllDirty(); }
    void OnDisable() override { SetLayoutDirty(); }

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
    // Fills `mesh` with the element's triangles in local units.
    virtual void OnPopulateMesh(UIMesh& mesh) = 0;
    // While OnPopulateMesh runs: screen pixels per canvas unit, and the
    // canvas's reference pixels per unit, of the canvas it is drawn by.
    float canvasScale() const { return meshScale_; }
    float referencePixelsPerUnit() const { return meshPixelsPerUnit_; }

  private:
    friend class UISystem;

    Color color_ = Color::white();
    bool raycastTarget_ = true;

    // What a copy works out for itself: its triangles, their screen copy, the
    // fade under way (a copy shows the tint the original was fading to) and its
    // place in the drawing order.
    Transient<UIMesh> mesh_;
    Transient<bool, true> meshDirty_;
    Transient<uint64_t> meshVersion_;
    Transient<uint64_t> meshRectVersion_;
    Transient<float> meshScale_;
    Transient<float> meshPixelsPerUnit_;
    Transient<uint64_t, 1> layoutVersion_;

    Transient<std::vector<Vertex>> screen_;
    Transient<uint64_t, ~0ull> screenMeshVersion_;
    Transient<uint64_t, ~0ull> screenTransformVersion_;
    Transient<Color32> screenTint_;
    Transient<float> screenMinX_, screenMinY_, screenMaxX_, screenMaxY_;

    Transient<Color> tintFrom_;
    Color tintTo_ = Color::white();
    Transient<double> fadeStart_;
    Transient<float> fadeDuration_;
    Transient<int, -1> depth_;
};

} // namespace engine::ui
