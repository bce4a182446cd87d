#pragma once
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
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
// animation runtime rewrites the mesh when the pose changes (or every frame
// in OnWillRender). Disabling it hides the figure while the animation runs on.
class MeshRenderer : public Copyable<MeshRenderer, Renderer> {
  public:
    Mesh& mesh() { return mesh_; }
    const Mesh& mesh() const { return mesh_; }
    void SetMesh(Mesh mesh) { mesh_ = std::move(mesh); }
    // Tints every vertex.
    const Color& color() const { return color_; }
    void SetColor(const Color& c) { color_ = c; }

    Bounds bounds() const override;
    void Render(const RenderContext& ctx) override;

  protected:
    // Called once per camera just before the mesh is drawn.
    virtual void OnWillRender(const RenderContext& /*ctx*/) {}

  private:
    Mesh mesh_;
    Color color_ = Color::white();
    std::vector<engine::Vertex> scratch_;
};

} // namespace engine
