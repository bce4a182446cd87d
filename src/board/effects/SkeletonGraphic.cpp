/*
 * Copies the triangles of a skeleton figure's world mesh into a canvas mesh. While a figure is
 * set, LateUpdate marks the vertices dirty each frame, and OnPopulateMesh rebuilds them section by
 * section, scaled by FigureScale and tinted with this element's colour.
 */
#include "board/effects/SkeletonGraphic.h"

#include <algorithm>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"

glm::vec2 SkeletonGraphic::FigureScale() const {
    const engine::ui::RectTransform* rt = rectTransform();
    if (!rt || referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return {1.0f, 1.0f};
    const engine::Rect& r = rt->rect();
    const float sy = r.height / referenceSize.y;
    // With a reference of 100 by 200, a 300 by 400 rectangle gives (3, 2). A 150 by 400 one gives
    // (2, 2): the width never scales less than the height, so the figure overhangs the sides.
    const float sx = std::max(r.width / referenceSize.x, sy);
    return {sx, sy};
}

void SkeletonGraphic::LateUpdate() {
    // The pose moves in the animate phase, before this; the mesh is a few quads.
    if (skeletonAnimation) SetVerticesDirty();
}

void SkeletonGraphic::OnPopulateMesh(engine::ui::UIMesh& mesh) {
    // Cleared before the figure is looked up, so that without one no old pose stays.
    mesh.Clear();
    engine::SkeletonAnimation* figure = skeletonAnimation.get();
    const engine::MeshRenderer* source = figure ? figure->meshRenderer() : nullptr;
    if (!source) return;
    const engine::Mesh& m = source->mesh();
    const glm::vec2 scale = FigureScale();
    const engine::Color tint = color();
    for (const engine::Mesh::Section& section : m.sections) {
        mesh.SetTexture(section.texture);
        // Three vertices per triangle: a figure is a few quads.
        for (int i = 0; i < section.indexCount; i += 3) {
            int corner[3];
            for (int k = 0; k < 3; ++k) {
                const engine::Mesh::Vertex& v = m.vertices[static_cast<size_t>(
                    m.indices[static_cast<size_t>(section.firstIndex + i + k)])];
                const engine::Color c(v.color.r / 255.0f * tint.r, v.color.g / 255.0f * tint.g,
                                      v.color.b / 255.0f * tint.b, v.color.a / 255.0f * tint.a);
                corner[k] = mesh.AddVertex(v.position * scale, engine::Color32::From(c), v.uv);
            }
            mesh.AddTriangle(corner[0], corner[1], corner[2]);
        }
    }
}
