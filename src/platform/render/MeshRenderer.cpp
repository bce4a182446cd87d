/*
 * Builds textured triangle meshes and draws them through the frame's draw list. Quads and
 * triangles are appended to shared vertex and index arrays, and sections record which run of
 * indices uses which texture and blend mode. A stale mesh is rewritten by its writer function
 * before bounds or drawing use it. Rendering projects all the vertices once into a scratch buffer,
 * then copies out the range each section needs.
 */
#include "platform/render/MeshRenderer.h"

#include <algorithm>

#include <glm/common.hpp>

#include "platform/core/Transform.h"
#include "platform/render/Texture.h"

namespace engine {

void Mesh::Clear() {
    vertices.clear();
    indices.clear();
    sections.clear();
}

void Mesh::AddQuad(const std::shared_ptr<Texture>& texture, const glm::vec2 (&c)[4], const UvRect& uv,
                   Color32 color, BlendMode blend) {
    const std::vector<Vertex> v = {{c[0], {uv.u0, uv.v1}, color},
                                   {c[1], {uv.u1, uv.v1}, color},
                                   {c[2], {uv.u1, uv.v0}, color},
                                   {c[3], {uv.u0, uv.v0}, color}};
    static const std::vector<int> idx = {0, 1, 2, 0, 2, 3};
    AddTriangles(texture, v, idx, blend);
}

void Mesh::AddTriangles(const std::shared_ptr<Texture>& texture, const std::vector<Vertex>& verts,
                        const std::vector<int>& idx, BlendMode blend) {
    // Incoming indices count from the caller's first vertex, so they are shifted by what is
    // already stored: after one quad, a second quad's 0, 1, 2, 0, 2, 3 become 4, 5, 6, 4, 6, 7.
    const int base = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), verts.begin(), verts.end());
    for (int i : idx)
        indices.push_back(base + i);
    // Only the last section can grow, which keeps the drawing order: textures A, B, A give three
    // sections, not two.
    if (!sections.empty() && sections.back().texture == texture && sections.back().blend == blend) {
        sections.back().indexCount += static_cast<int>(idx.size());
    } else {
        sections.push_back(
            {texture, static_cast<int>(indices.size() - idx.size()), static_cast<int>(idx.size()), blend});
    }
}

void MeshRenderer::Resolve() const {
    if (!stale_) return;
    // Cleared before the writer runs, so a writer that reads this renderer's mesh does not start
    // another rewrite. If the owner is gone, the mesh keeps its last contents.
    stale_ = false;
    if (Object* owner = writerOwner_.get(); owner && writer_) writer_(owner, mesh_);
}

Bounds MeshRenderer::bounds() const {
    Resolve();
    const Transform* t = transform();
    if (!t || mesh_.vertices.empty()) return Bounds(t ? t->position() : glm::vec3(0), glm::vec3(0));
    const glm::mat4& m = t->localToWorldMatrix();
    // The seeds lie far outside ordinary coordinates, so the first vertex replaces both. Every
    // vertex counts here, whether or not an index uses it.
    glm::vec3 mn(1e30f), mx(-1e30f);
    for (const auto& v : mesh_.vertices) {
        const glm::vec3 p(m * glm::vec4(v.position, 0.0f, 1.0f));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Bounds::FromMinMax(mn, mx);
}

void MeshRenderer::Render(const RenderContext& ctx) {
    Resolve();
    OnWillRender(ctx);
    if (mesh_.empty() || color_.a <= 0.0f) return;
    // Local → screen in one matrix; positions are projected once and shared by the sections.
    const glm::mat4 m = ctx.worldToScreen * transform()->localToWorldMatrix();
    const Color32 tint = Color32::From(color_);
    const bool white = tint == Color32{};
    scratch_.resize(mesh_.vertices.size());
    for (size_t i = 0; i < mesh_.vertices.size(); ++i) {
        const Mesh::Vertex& v = mesh_.vertices[i];
        const glm::vec4 s = m * glm::vec4(v.position, 0.0f, 1.0f);
        engine::Vertex& out = scratch_[i];
        out.position = ctx.perspective && s.w > 1e-6f ? glm::vec2(s.x / s.w, s.y / s.w) : glm::vec2(s.x, s.y);
        out.uv = v.uv;
        // Integer multiply, rounded down: a channel of 200 under a tint of 128 gives 100.
        out.color = white ? v.color
                          : Color32{static_cast<uint8_t>(v.color.r * tint.r / 255),
                                    static_cast<uint8_t>(v.color.g * tint.g / 255),
                                    static_cast<uint8_t>(v.color.b * tint.b / 255),
                                    static_cast<uint8_t>(v.color.a * tint.a / 255)};
    }
    const int indexTotal = static_cast<int>(mesh_.indices.size());
    for (const Mesh::Section& sec : mesh_.sections) {
        // A section outside the index list (a half-written mesh) is skipped, not read past.
        if (sec.indexCount <= 0 || sec.firstIndex < 0 || sec.firstIndex + sec.indexCount > indexTotal)
            continue;
        const int* first = mesh_.indices.data() + sec.firstIndex;
        // Only the vertices the section uses are copied.
        int lo = first[0], hi = first[0];
        for (int k = 1; k < sec.indexCount; ++k) {
            lo = std::min(lo, first[k]);
            hi = std::max(hi, first[k]);
        }
        if (lo < 0 || hi >= static_cast<int>(scratch_.size())) continue;
        // Indices are rebased from the mesh to the reserved block: with lo 4 and base 100, mesh
        // index 6 becomes 102.
        auto [vtx, idx, base] = ctx.list->Reserve(sec.texture.get(), hi - lo + 1, sec.indexCount, sec.blend);
        std::copy(scratch_.begin() + lo, scratch_.begin() + hi + 1, vtx);
        for (int k = 0; k < sec.indexCount; ++k)
            idx[k] = base + first[k] - lo;
    }
}

} // namespace engine
