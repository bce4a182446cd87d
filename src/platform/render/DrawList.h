#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"

namespace engine {

class Texture;

// A colour packed for vertices (straight alpha, 0–255 per channel).
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    static Color32 From(const Color& c);
    constexpr bool operator==(const Color32&) const = default;
};

// One vertex of a textured, tinted triangle. Position in screen pixels
// (origin at the bottom-left corner, y up, like every screen position of the
// engine); uv in [0, 1] with v = 0 at the top row of the picture.
struct Vertex {
    glm::vec2 position;
    Color32 color;
    glm::vec2 uv;
};

// A region of a texture in uv units; v0 is the top edge.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    constexpr bool operator==(const UvRect&) const = default;
};

// A rectangle of whole pixels, origin at the bottom-left corner.
struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const IntRect&) const = default;
    IntRect Intersect(const IntRect& o) const;
};

// Border widths of a nine-slice picture, in texture pixels.
struct Borders {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

enum class BlendMode : uint8_t { Blend, Additive, Opaque };
enum class RadialOrigin : uint8_t { Bottom, Right, Top, Left };

// Geometry for one frame (or one layer of it): triangles grouped into
// commands, a new command only where the texture, the clip rectangle or the
// blend mode changes. Textures are referenced, not owned: whoever adds a
// texture keeps it alive until the list has been drawn.
class DrawList {
  public:
    struct Command {
        const Texture* texture = nullptr;
        int firstIndex = 0;
        int indexCount = 0;
        int clip = -1; // index into clips(), or -1 for none
        BlendMode blend = BlendMode::Blend;
    };

    void Clear();
    bool empty() const { return indices_.empty(); }

    // Clip rectangles nest; each one pushed is cut to the one around it.
    void PushClip(const IntRect& rect);
    void PopClip();
    int clipDepth() const { return static_cast<int>(clipStack_.size()); }

    // Room for raw geometry with one texture. Indices written there are
    // absolute: the first reserved vertex is number `baseVertex`. The pointers
    // hold until the next addition to the list.
    struct Reservation {
        Vertex* vertices;
        int* indices;
        int baseVertex;
    };
    Reservation Reserve(const Texture* texture, int vertexCount, int indexCount,
                        BlendMode blend = BlendMode::Blend);
    void AddTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend = BlendMode::Blend);

    // Corners in order bottom-left, bottom-right, top-right, top-left.
    void AddQuad(const Texture* texture, const glm::vec2 (&corners)[4], const UvRect& uv, Color32 color,
                 BlendMode blend = BlendMode::Blend);
    void AddRect(const Texture* texture, const Rect& dst, const UvRect& uv, Color32 color,
                 BlendMode blend = BlendMode::Blend);
    void AddSolidRect(const Rect& dst, Color32 color);
    // `dst` turned by `radians` (counter-clockwise) about the screen point `pivot`.
    void AddRotatedRect(const Texture* texture, const Rect& dst, glm::vec2 pivot, float radians,
                        const UvRect& uv, Color32 color);
    // Corners keep their size (border × borderScale screen pixels per texel),
    // edges stretch along one axis, the centre along both. Borders wider than
    // `dst` shrink in proportion.
    void AddNineSlice(const Texture* texture, const Rect& dst, const UvRect& uv, const Borders& border,
                      float borderScale, Color32 color, bool fillCenter = true);
    // The part of `dst` swept by `amount` of a full turn about its centre,
    // starting at the `origin` edge.
    void AddRadialFill(const Texture* texture, const Rect& dst, const UvRect& uv, float amount,
                       RadialOrigin origin, bool clockwise, Color32 color);

    // Makes this list a copy of `source` that costs less fill on a screen of
    // `screen` pixels and draws the same picture (within the rounding of
    // texture coordinates): draws that change nothing (fully transparent
    // pictures or colours) are left out; pictures whose pixels are all opaque
    // draw without blending, and large pictures with an opaque middle draw
    // that middle without blending and only their rim blended; what a later
    // opaque draw covers entirely is not drawn, and rectangles it covers in
    // part are cut to the part that shows. Cuts fall on whole pixels, and each
    // piece samples its picture where the whole rectangle did (a stretched
    // one to within a float's rounding). `cutPictures` false cuts plain
    // colours only (SDL's software renderer sizes a copy from its texture
    // coordinates, truncated, and would drop a row of a cut picture). Large pictures that are mostly
    // empty (Texture::silhouette) draw only their silhouette's triangles
    // where `cutPictures` holds (a software renderer samples triangles its
    // own way, not as it copies rectangles).
    void ReduceFill(const DrawList& source, const IntRect& screen, bool cutPictures = true);

    // The first `indexCount` indices of `source` (at the end of a triangle),
    // with their commands, the last one cut short where they end.
    void AssignPrefix(const DrawList& source, int indexCount);
    // `source` with its first `indexCount` indices replaced by `picture`, a
    // picture of the screen drawn over all of it, texel for texel, unblended.
    void AssignOver(const Texture* picture, const IntRect& screen, const DrawList& source, int indexCount);

    // Whether a command is worth drawing once into a picture of its own and
    // drawing that picture in its place: upright rectangles of a picture,
    // some stretched (sampled between texels), that do not overlap, filling
    // at least `minArea` pixels of `screen` and most of their bounds. `area`:
    // those bounds on whole pixels, cut to the screen and the clip.
    bool FindBakeable(int command, const IntRect& screen, float minArea, IntRect& area) const;
    // The command's triangles alone, moved by -`origin` and drawn with
    // `blend`. Drawn unblended into a transparent picture they leave in each
    // pixel what the command would blend there.
    void AssignBake(const DrawList& source, int command, glm::vec2 origin, BlendMode blend);
    // `source` with each command of `baked` replaced by its picture drawn
    // texel for texel over its area, blended as the command was. Commands in
    // increasing order.
    struct Baked {
        int command;
        const Texture* picture;
        IntRect area;
    };
    void AssignBaked(const DrawList& source, std::span<const Baked> baked);
    // Whether command `a` of this list draws the same triangles as command
    // `b` of `other` (same texture, blend, clip rectangle, vertices in order).
    bool SameCommand(int a, const DrawList& other, int b) const;

    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    const std::vector<Command>& commands() const { return commands_; }
    const std::vector<IntRect>& clips() const { return clips_; }
    int triangleCount() const { return static_cast<int>(indices_.size() / 3); }

  private:
    void ReduceFillOf(const DrawList& source, const IntRect& screen, bool cutPictures);
    // A command of its own drawing `picture` texel for texel over `area`.
    void AddPictureOver(const Texture* picture, const IntRect& area, int clip, BlendMode blend);
    // Copies `source` with every large draw of a whole mostly empty picture
    // replaced by its silhouette's triangles; false (and nothing copied) when
    // it has none.
    bool TakeSilhouettes(const DrawList& source, const IntRect& screen);
    int currentClip() const { return clipStack_.empty() ? -1 : clipStack_.back(); }
    void Extend(const Texture* texture, int indexCount, BlendMode blend);
    void Append(const Texture* texture, int clip, BlendMode blend, int indexCount);

    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<Command> commands_;
    std::vector<IntRect> clips_;
    std::vector<int> clipStack_;
};

// Screen pixels the command's triangles cover inside `screen` and its clip,
// overlaps counted as often as they are drawn: the fill it costs.
double CoveredArea(const DrawList& list, const DrawList::Command& command, const IntRect& screen);

} // namespace engine
