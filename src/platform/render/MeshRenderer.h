#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/Object.h"
#include "platform/render/DrawList.h"
#include "platform/render/Renderer.h"

namespace engine {

class Texture;

// Flat geometry in an object's local space (z = 0): textured, tinted
// triangles in sections of one texture each, drawn in section order.
struct Mesh {
    struct Vertex {
        glm::vec2 position;
        glm::vec2 uv;
        Color32 color;
    };
    struct Section {
        std::shared_ptr<Texture> texture;
        int firstIndex = 0;
        int indexCount = 0;
        BlendMode blend = BlendMode::Blend;
    };

    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<Section> sections;

    void Clear();
    bool empty() const { return indices.empty(); }
    // Appends a quad (corners bottom-left, bottom-right, top-right, top-left) to the section of `texture`,
    // opening a new section when the texture changes.
    void AddQuad(const std::shared_ptr<Texture>& texture, const glm::vec2 (&corners)[4], const UvRect& uv,
                 Color32 color, BlendMode blend = BlendMode::Blend);
    // Appends triangles with indices relative to their own first vertex.
    void AddTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex>& verts,
                      const std::vector<int>& idx, BlendMode blend = BlendMode::Blend);
};

// Draws a Mesh at its object's transform. Made for skeletal figures: the
// animation runtime marks the mesh stale when the pose changes and it is
// rewritten when next read or drawn (or every frame in OnWillRender).
// Disabling it hides the figure while the animation runs on.
class MeshRenderer : public Copyable<MeshRenderer, Renderer> {
  public:
    // Writes `owner`'s geometry into the mesh. A plain function and a handle
    // (rather than a callback) so that a copied renderer follows the copied owner.
    using MeshWriter = void (*)(Object* owner, Mesh& mesh);

    Mesh& mesh() {
        Resolve();
        return mesh_;
    }
    const Mesh& mesh() const {
        Resolve();
        return mesh_;
    }
    void SetMesh(Mesh mesh) {
        stale_ = false;
        mesh_ = std::move(mesh);
    }
    // The mesh is out of date: `write(owner, ...)` rewrites it the next time it
    // is read or drawn, so a figure posed every frame is only triangulated for
    // the frames that show it (a headless run draws few).
    void MarkStale(Object* owner, MeshWriter write) {
        if (writerOwner_.object() != owner) writerOwner_ = owner;
        writer_ = write;
        stale_ = true;
    }
    // Brings a stale mesh up to date now.
    void Resolve() const;
    // Tints every vertex.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    Bounds bounds() const override;
    void Render(const RenderContext& ctx) override;

  protected:
    // Called once per camera just before the mesh is drawn.
    virtual void OnWillRender(const RenderContext& /*ctx*/) {}

  private:
    mutable Mesh mesh_;
    mutable bool stale_ = false;
    Ref<Object> writerOwner_;
    MeshWriter writer_ = nullptr;
    Color color_ = Color::white();
    std::vector<engine::Vertex> scratch_;
};

} // namespace engine
