// The game's 3D mascot: a rig of simple shapes in a bone hierarchy with one keyframed clip per
// motion, posed on the CPU and projected into flat-shaded, depth-sorted triangles for 2D canvases.
//
// The model file (y up, the character faces +z):
//   {"bones": [{"name", "parent" (null for the first bone only; else an earlier bone),
//               "offset": [x,y,z] from the parent, "scale"?: rest scale of its shapes,
//               "shapes": [{"type": "box"|"sphere"|"capsule", "size": [x,y,z] (box: extents;
//                           sphere: radii; capsule: x radius, length along y, z radius),
//                           "offset"?, "rot"?: Euler degrees, "color": "#rrggbb",
//                           "bias"?: sort nearer by this much (decals), "stretch"?: false
//                           keeps the shape's size when the bone is scaled}]}],
//    "clips": [{"motion": 1, 2, ... in order, "duration": seconds,
//               "interp"?: "smooth"|"cubic"|"linear",
//               "tracks": {bone name: [{"t", "rot"?, "pos"?, "scale"?}, ...]}}]}
// Rotations apply z, then x, then y. A bone's scale moves its children without stretching them.
#pragma once

#include <array>
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::character {

// One projected triangle in canvas units (y pointing down). `depth` grows away from the camera;
// Render appends triangles with non-increasing depth, so painting them in order is correct.
struct Triangle {
    float x[3], y[3];
    float depth;
    uint8_t r, g, b, a;
};

namespace detail {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
struct Key {
    float t = 0;
    Vec3 v;
};
enum class Interp { Smooth, Cubic, Linear };
// Keys per channel in time order; an empty channel keeps the rest value.
struct Track {
    std::vector<Key> rot;    // Euler degrees, applied z, then x, then y
    std::vector<Key> pos;    // added to the bone's rest offset
    std::vector<Key> scale;  // scales the bone's own shapes and its children's offsets
};
struct Clip {
    float duration = 1;
    Interp interp = Interp::Smooth;
    std::vector<Track> tracks;  // one per bone
};
struct Mesh {
    std::vector<Vec3> verts;               // in the bone's frame
    std::vector<std::array<int, 3>> tris;  // counter-clockwise seen from outside
    uint8_t r = 0, g = 0, b = 0;
    float bias = 0;  // pulls the shape towards the camera when sorting, for decals
    // A rigid shape follows the bone's scale with its centre only, so a ball at a joint stays
    // round on a stretched limb.
    bool rigid = false;
    Vec3 centre;
};
struct Bone {
    std::string name;
    int parent = -1;  // always an earlier bone
    Vec3 offset;
    Vec3 scale{1, 1, 1};  // of its own shapes when no clip says otherwise; 0 hides a prop
    std::vector<Mesh> meshes;
};
struct BonePose {
    Vec3 rot, pos, scale{1, 1, 1};
};

}  // namespace detail

class Model {
public:
    // Reads and validates a model file. Throws std::runtime_error whose message starts with the
    // path and names the JSON location of the fault ("bones[3].shapes[0].size: ...").
    static Model LoadFromFile(const std::string& path);
    // Same for an already parsed document; `sourceName` prefixes every error message.
    static Model LoadFromJson(const nlohmann::json& j, const std::string& sourceName);

    // The compiled form: the rig and clips as loaded, ready to draw, stamped with the SourceHash
    // of the model text they were loaded from. Reading it skips parsing and tessellating, which
    // is most of the cost of a model. A form of other text, another layout or a damaged one reads
    // as nothing; the model text is then read instead.
    std::string Compile(uint64_t sourceHash) const;
    static std::optional<Model> FromCompiled(std::string_view bytes, uint64_t sourceHash);
    static uint64_t SourceHash(std::string_view text);

    // Motions are numbered 1..MotionCount(); motion 1 is the base loop.
    int MotionCount() const { return static_cast<int>(clips_.size()); }
    // Length of one play of a clip in seconds; numbers outside 1..MotionCount() mean motion 1.
    float MotionDuration(int motionNo) const;

    // Poses motion `motionNo` (outside 1..MotionCount() falls back to 1) at `t` seconds since the
    // clip (re)started and appends its triangles sorted back to front. Motion 1 loops; any other
    // motion plays once, then blends over kSettleSeconds into motion 1 started at its end. The
    // rest pose spans `height` canvas units, with the ground under the root at (cx, cyBottom).
    // With the light off every face gets the same dim ambient colour.
    void Render(int motionNo, float t, bool lightOn, float cx, float cyBottom, float height,
                std::vector<Triangle>& out) const;
    // The rig with no clip applied, placed as Render places it.
    void RenderRest(bool lightOn, float cx, float cyBottom, float height,
                    std::vector<Triangle>& out) const;

    static constexpr float kSettleSeconds = 0.3f;

private:
    std::vector<detail::BonePose> RestPose() const;
    void Sample(int motionNo, float t, std::vector<detail::BonePose>& pose) const;
    void Draw(const std::vector<detail::BonePose>& pose, bool lightOn, float cx, float cyBottom,
              float height, std::vector<Triangle>& out) const;
    void FitRest();

    std::vector<detail::Bone> bones_;
    std::vector<detail::Clip> clips_;
    // Rest pose extents in camera space, for fitting the character to a height.
    float restBottom_ = 0, restHeight_ = 1, anchorX_ = 0;
};

}  // namespace engine::character
