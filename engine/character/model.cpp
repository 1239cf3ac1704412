/*
 * Loads a character of bones, simple shapes and motion clips from JSON and renders it as shaded,
 * depth-sorted 2D triangles. Loading checks each value, builds meshes with outward winding and
 * measures the rest pose once; the drawing scale depends on that measurement. Rendering samples a
 * clip into one pose per bone, chains the poses into world transforms, then projects, culls and
 * shades the triangles under a fixed camera. The loader guarantees rules that later steps rely on
 * without checking: parents precede children, clips stand in motion order, and key times increase.
 */
#include "engine/character/model.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace engine::character {

using detail::Bone;
using detail::BonePose;
using detail::Clip;
using detail::Interp;
using detail::Key;
using detail::Mesh;
using detail::Track;
using detail::Vec3;
using nlohmann::json;

namespace {

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
// Component by component, for applying a scale; Dot is the scalar product.
Vec3 Mul(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
Vec3 Normalize(Vec3 a) {
    float len = std::sqrt(Dot(a, a));
    // A zero vector comes back unchanged instead of dividing by zero.
    return len > 0 ? a * (1 / len) : a;
}

struct Mat3 {
    // Starts as the identity, which lets Euler write just the four cells each axis changes.
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 operator*(Vec3 v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
                m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // The right-hand matrix acts first on a vector, so a parent's rotation belongs on the left, as
    // in Pose.
    Mat3 operator*(const Mat3& o) const {
        Mat3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
};

// Z first, then X, then Y: a limb swings out (z) and forward (x) before the body turns it (y).
Mat3 Euler(Vec3 deg) {
    constexpr float kRad = std::numbers::pi_v<float> / 180;
    float cx = std::cos(deg.x * kRad), sx = std::sin(deg.x * kRad);
    float cy = std::cos(deg.y * kRad), sy = std::sin(deg.y * kRad);
    float cz = std::cos(deg.z * kRad), sz = std::sin(deg.z * kRad);
    Mat3 rx, ry, rz;
    rx.m[1][1] = cx, rx.m[1][2] = -sx, rx.m[2][1] = sx, rx.m[2][2] = cx;
    ry.m[0][0] = cy, ry.m[0][2] = sy, ry.m[2][0] = -sy, ry.m[2][2] = cy;
    rz.m[0][0] = cz, rz.m[0][1] = -sz, rz.m[1][0] = sz, rz.m[1][1] = cz;
    return ry * rx * rz;
}

// The fixed camera looks from slightly above, in front and to the character's right; orthographic.
const Vec3 kToCamera = Normalize({-0.3f, 0.28f, 1.0f});
// Points away from the viewer, so a larger product with it means farther off. These vectors are
// built from one another and must stay in this order, since a file's constants are initialised
// from top to bottom.
const Vec3 kForward = kToCamera * -1;
const Vec3 kRight = Normalize(Cross(kForward, {0, 1, 0}));
// Already of unit length, being the cross product of two perpendicular unit vectors.
const Vec3 kUp = Cross(kRight, kForward);
// Light from above, in front and to the character's left: the side its face turns to on screen.
const Vec3 kToLight = Normalize({0.5f, 0.85f, 0.8f});
// Ambient and diffuse add up to 1.07 for a face turned straight at the light, so Draw has to
// clamp: 200 becomes 214, but 250 stops at 255.
constexpr float kAmbient = 0.52f;
constexpr float kDiffuse = 0.55f;
constexpr float kLightOff = 0.3f;

// For `u` from 0 to 1: the ends stay in place and the slope there is zero, so movement starts and
// stops gently. A quarter of the way in time is about 0.16 of the way in value.
float Smoothstep(float u) { return u * u * (3 - 2 * u); }

// ---- loading ----

class Reader {
public:
    explicit Reader(std::string source) : source_(std::move(source)) {}

    // Always throws, so code after a failed check can rely on the value being good. A message
    // reads like "source: bones[2].offset: expected 3 numbers".
    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        throw std::runtime_error(source_ + ": " + (path.empty() ? "" : path + ": ") + what);
    }

    // Returns a reference into the document, valid only while that document lives.
    const json& Need(const json& obj, const std::string& path, const char* key) const {
        auto it = obj.find(key);
        if (it == obj.end()) Fail(Join(path, key), "missing");
        return *it;
    }

    static std::string Join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }
    static std::string Index(const std::string& path, size_t i) {
        return path + "[" + std::to_string(i) + "]";
    }

    const json& Object(const json& v, const std::string& path) const {
        if (!v.is_object()) Fail(path, "expected an object");
        return v;
    }

    const json& Array(const json& v, const std::string& path, bool nonEmpty) const {
        if (!v.is_array() || (nonEmpty && v.empty()))
            Fail(path, nonEmpty ? "expected a non-empty array" : "expected an array");
        return v;
    }

    float Number(const json& v, const std::string& path) const {
        if (!v.is_number()) Fail(path, "expected a number");
        // Checked after narrowing to float, because a number such as 1e39 is finite as a double
        // but not as a float.
        float f = v.get<float>();
        if (!std::isfinite(f)) Fail(path, "expected a finite number");
        return f;
    }

    std::string String(const json& v, const std::string& path) const {
        if (!v.is_string()) Fail(path, "expected a string");
        return v.get<std::string>();
    }

    Vec3 Triple(const json& v, const std::string& path) const {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() ||
            !v[2].is_number())
            Fail(path, "expected 3 numbers");
        Vec3 r{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
        if (!std::isfinite(r.x) || !std::isfinite(r.y) || !std::isfinite(r.z))
            Fail(path, "expected 3 finite numbers");
        return r;
    }

    // The fallback stands in for an absent key only; a key that is present but null or malformed
    // still fails.
    Vec3 OptionalTriple(const json& obj, const std::string& path, const char* key,
                        Vec3 fallback) const {
        auto it = obj.find(key);
        return it == obj.end() ? fallback : Triple(*it, Join(path, key));
    }

    void Colour(const json& v, const std::string& path, Mesh& mesh) const {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9') return c - '0';
            if (c >= 'a' && c <= 'f') return c - 'a' + 10;
            if (c >= 'A' && c <= 'F') return c - 'A' + 10;
            return -1;
        };
        // A value that is not a string becomes an empty one and fails the length test below, which
        // also keeps the digit loop from running.
        std::string s = v.is_string() ? v.get<std::string>() : std::string();
        bool ok = s.size() == 7 && s[0] == '#';
        int d[6] = {};
        for (int i = 0; ok && i < 6; ++i) ok = (d[i] = hex(s[i + 1])) >= 0;
        if (!ok) Fail(path, "expected a colour \"#rrggbb\"");
        // Two hex digits per channel: "#ff8000" gives 15 * 16 + 15 = 255, 8 * 16 + 0 = 128 and 0.
        mesh.r = static_cast<uint8_t>(d[0] * 16 + d[1]);
        mesh.g = static_cast<uint8_t>(d[2] * 16 + d[3]);
        mesh.b = static_cast<uint8_t>(d[4] * 16 + d[5]);
    }

private:
    std::string source_;
};

// ---- shapes ----

// Rings of a surface of revolution around y: (height, radius factor) from top to bottom, with
// single vertices at both poles.
void Lathe(const std::vector<std::pair<float, float>>& profile, float rx, float rz, int slices,
           Mesh& mesh) {
    constexpr float kTau = 2 * std::numbers::pi_v<float>;
    // Needs at least three profile entries, since the triangles at both poles attach to an inner
    // ring. The radius factors of the first and last entry are not used; those points lie on the
    // axis.
    size_t rings = profile.size();
    mesh.verts.push_back({0, profile.front().first, 0});
    for (size_t i = 1; i + 1 < rings; ++i)
        for (int s = 0; s < slices; ++s) {
            float a = kTau * static_cast<float>(s) / static_cast<float>(slices);
            float r = profile[i].second;
            mesh.verts.push_back({rx * r * std::cos(a), profile[i].first, rz * r * std::sin(a)});
        }
    mesh.verts.push_back({0, profile.back().first, 0});
    int bottom = static_cast<int>(mesh.verts.size()) - 1;
    // Vertex 0 is the top pole and ring `i` starts at 1 + (i - 1) * slices. The remainder closes
    // the ring: with 10 slices, ring(2, 10) is 11, the same vertex as ring(2, 0).
    auto ring = [&](size_t i, int s) { return 1 + static_cast<int>(i - 1) * slices + s % slices; };
    for (int s = 0; s < slices; ++s) {
        mesh.tris.push_back({0, ring(1, s), ring(1, s + 1)});
        // Two triangles for each quad between neighbouring inner rings. Seven profile entries and
        // 10 slices give four such bands: 80 triangles, plus 10 at each pole.
        for (size_t i = 1; i + 2 < rings; ++i) {
            mesh.tris.push_back({ring(i, s), ring(i + 1, s), ring(i + 1, s + 1)});
            mesh.tris.push_back({ring(i, s), ring(i + 1, s + 1), ring(i, s + 1)});
        }
        mesh.tris.push_back({bottom, ring(rings - 2, s + 1), ring(rings - 2, s)});
    }
}

// `r` holds the radii along the three axes, not full widths; unequal ones make an ellipsoid.
void Sphere(Vec3 r, int stacks, int slices, Mesh& mesh) {
    std::vector<std::pair<float, float>> profile;
    for (int i = 0; i <= stacks; ++i) {
        float phi = std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(stacks);
        profile.push_back({r.y * std::cos(phi), std::sin(phi)});
    }
    Lathe(profile, r.x, r.z, slices, mesh);
}

// A capsule along y, `size.y` long overall; its caps are as deep as the wider radius allows.
void Capsule(Vec3 size, int capRings, int slices, Mesh& mesh) {
    // `size.x` and `size.z` are radii while `size.y` is the full length. Size (1, 4, 0.5) gives
    // caps 1 deep and `half` = 1, so the straight part runs from 1 to -1. In a short capsule the
    // caps are cut to half the length and the straight part vanishes.
    float capY = std::min(std::max(size.x, size.z), size.y / 2);
    float half = size.y / 2 - capY;
    std::vector<std::pair<float, float>> profile;
    for (int k = 0; k <= capRings; ++k) {
        float a =
            std::numbers::pi_v<float> / 2 * static_cast<float>(k) / static_cast<float>(capRings);
        profile.push_back({half + capY * std::cos(a), std::sin(a)});
    }
    // Runs the cap backwards so the profile keeps descending. Both loops include the widest ring,
    // and the band between those two rings is the straight side.
    for (int k = capRings; k >= 0; --k) {
        float a =
            std::numbers::pi_v<float> / 2 * static_cast<float>(k) / static_cast<float>(capRings);
        profile.push_back({-half - capY * std::cos(a), std::sin(a)});
    }
    Lathe(profile, size.x, size.z, slices, mesh);
}

void Box(Vec3 size, Mesh& mesh) {
    Vec3 h = size * 0.5f;
    // The bits of the corner number choose the side: 1 for +x, 2 for +y, 4 for +z. Corner 5 is
    // therefore +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        mesh.verts.push_back({i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z});
    // Corners are listed around each face's edge, so the two triangles below, split along the
    // first-to-third diagonal, cover it without overlap. The winding does not matter yet;
    // FinishMesh settles it.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4},
                             {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        mesh.tris.push_back({f[0], f[1], f[2]});
        mesh.tris.push_back({f[0], f[2], f[3]});
    }
}

// Every shape is convex around its centre, so outward winding can be settled once here rather
// than trusted to each generator; slivers at the poles are dropped.
void FinishMesh(Vec3 offset, Vec3 rot, Mesh& mesh) {
    Mat3 r = Euler(rot);
    // Turns the shape about its own centre first and then moves it to its place on the bone.
    for (Vec3& v : mesh.verts) v = offset + r * v;
    std::vector<std::array<int, 3>> kept;
    for (auto t : mesh.tris) {
        Vec3 a = mesh.verts[t[0]], b = mesh.verts[t[1]], c = mesh.verts[t[2]];
        Vec3 n = Cross(b - a, c - a);
        if (Dot(n, n) < 1e-14f) continue;
        // A normal pointing back towards the shape's centre means the winding is inward, and
        // swapping two corners turns it round. Draw decides what faces the camera by this winding.
        if (Dot(n, (a + b + c) * (1.0f / 3) - offset) < 0) std::swap(t[1], t[2]);
        kept.push_back(t);
    }
    mesh.tris = std::move(kept);
}

// Sphere sizes are radii, so the other shapes are halved to compare: a box 2 wide and a sphere of
// radius 1 both count as 1.
float MaxDim(const std::string& type, Vec3 size) {
    float m = std::max({size.x, size.y, size.z});
    return type == "sphere" ? m : m / 2;
}

// ---- sampling ----

Vec3 SampleChannel(const std::vector<Key>& keys, float t, Interp interp, Vec3 fallback) {
    if (keys.empty()) return fallback;
    // Outside its keys a channel holds the nearest one, and a single key is constant. Past these
    // two tests `t` lies strictly between the first and last key, so the search below cannot run
    // off the end.
    if (t <= keys.front().t) return keys.front().v;
    if (t >= keys.back().t) return keys.back().v;
    size_t i = 0;
    while (keys[i + 1].t <= t) ++i;
    const Key& k0 = keys[i];
    const Key& k1 = keys[i + 1];
    float dt = k1.t - k0.t;
    // `dt` is above zero because the loader refuses keys of one channel with equal times.
    float u = (t - k0.t) / dt;
    if (interp == Interp::Linear) return k0.v + (k1.v - k0.v) * u;
    if (interp == Interp::Smooth) return k0.v + (k1.v - k0.v) * Smoothstep(u);
    // Cubic Hermite with Catmull-Rom tangents; the clip's first and last keys are at rest.
    auto tangent = [&](size_t j) {
        if (j == 0 || j + 1 == keys.size()) return Vec3{};
        // A slope per second, which is multiplied by the segment's length below. For keys at 0, 1
        // and 3 seconds with values 0, 2 and 6, the middle slope is 6 / 3 = 2, and the second
        // segment starts with 2 * 2 = 4.
        return (keys[j + 1].v - keys[j - 1].v) * (1 / (keys[j + 1].t - keys[j - 1].t));
    };
    Vec3 m0 = tangent(i) * dt, m1 = tangent(i + 1) * dt;
    float u2 = u * u, u3 = u2 * u;
    return k0.v * (2 * u3 - 3 * u2 + 1) + m0 * (u3 - 2 * u2 + u) + k1.v * (-2 * u3 + 3 * u2) +
           m1 * (u3 - u2);
}

// `pose` holds the rest pose on entry; channels without keys keep it.
void SampleClip(const Clip& clip, float t, std::vector<BonePose>& pose) {
    // Works because the loader makes one track per bone, in bone order, even for bones without
    // keys.
    for (size_t b = 0; b < clip.tracks.size(); ++b) {
        const Track& tr = clip.tracks[b];
        pose[b].rot = SampleChannel(tr.rot, t, clip.interp, pose[b].rot);
        pose[b].pos = SampleChannel(tr.pos, t, clip.interp, pose[b].pos);
        pose[b].scale = SampleChannel(tr.scale, t, clip.interp, pose[b].scale);
    }
}

// Blends angles the short way round, so a clip that ends after a full turn settles in place.
float BlendAngle(float from, float to, float w) {
    // The remainder lies within -180 to 180: from 350 to 10 the difference is 20, not -340. From
    // 360 to 0 it is 0, so the angle stays at 360, which looks the same.
    float d = std::remainder(to - from, 360.0f);
    return from + d * w;
}

}  // namespace

// ---- Model ----

Model Model::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    json j;
    try {
        j = json::parse(text.str());
    } catch (const json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
    return LoadFromJson(j, path);
}

Model Model::LoadFromJson(const json& j, const std::string& sourceName) {
    Reader rd(sourceName);
    Model model;
    if (!j.is_object()) rd.Fail("", "expected a JSON object");

    const json& bones = rd.Array(rd.Need(j, "", "bones"), "bones", true);
    // Shapes are tessellated relative to the largest one, so detail follows the model's scale.
    float largest = 0;
    // A tolerant first pass that skips malformed entries, leaving the second pass to report them
    // with their path. Each shape that gets as far as the division by `largest` was counted here,
    // so the divisor is above zero.
    for (const json& bj : bones) {
        if (!bj.is_object() || !bj.contains("shapes") || !bj["shapes"].is_array()) continue;
        for (const json& sj : bj["shapes"]) {
            if (!sj.is_object() || !sj.contains("size") || !sj.contains("type")) continue;
            const json& s = sj["size"];
            if (sj["type"].is_string() && s.is_array() && s.size() == 3 && s[0].is_number() &&
                s[1].is_number() && s[2].is_number())
                largest = std::max(
                    largest, MaxDim(sj["type"].get<std::string>(),
                                    {s[0].get<float>(), s[1].get<float>(), s[2].get<float>()}));
        }
    }

    for (size_t bi = 0; bi < bones.size(); ++bi) {
        std::string bp = Reader::Index("bones", bi);
        const json& bj = rd.Object(bones[bi], bp);
        Bone bone;
        bone.name = rd.String(rd.Need(bj, bp, "name"), Reader::Join(bp, "name"));
        if (bone.name.empty()) rd.Fail(Reader::Join(bp, "name"), "expected a non-empty name");
        // Names must be unique because parents and clip tracks refer to bones by name.
        for (const Bone& other : model.bones_)
            if (other.name == bone.name)
                rd.Fail(Reader::Join(bp, "name"), "duplicate bone \"" + bone.name + "\"");
        auto parent = bj.find("parent");
        bool hasParent = parent != bj.end() && !parent->is_null();
        if (bi == 0 && hasParent)
            rd.Fail(Reader::Join(bp, "parent"), "the first bone is the root and has no parent");
        if (bi > 0) {
            if (!hasParent) rd.Fail(Reader::Join(bp, "parent"), "missing");
            std::string name = rd.String(*parent, Reader::Join(bp, "parent"));
            // Searches only the bones already loaded, so a parent's index is always below its
            // child's. Pose depends on that to finish in one forward pass.
            for (size_t k = 0; k < model.bones_.size(); ++k)
                if (model.bones_[k].name == name) bone.parent = static_cast<int>(k);
            if (bone.parent < 0)
                rd.Fail(Reader::Join(bp, "parent"),
                        "unknown bone \"" + name + "\" (parents come before their children)");
        }
        bone.offset = rd.Triple(rd.Need(bj, bp, "offset"), Reader::Join(bp, "offset"));
        bone.scale = rd.OptionalTriple(bj, bp, "scale", {1, 1, 1});
        // Zero is allowed: it lets a prop collapse at rest and be scaled up by a clip, and FitRest
        // leaves such bones out of the measurement.
        if (bone.scale.x < 0 || bone.scale.y < 0 || bone.scale.z < 0)
            rd.Fail(Reader::Join(bp, "scale"), "expected 0 or more");

        if (auto shapes = bj.find("shapes"); shapes != bj.end()) {
            std::string sp = Reader::Join(bp, "shapes");
            rd.Array(*shapes, sp, false);
            for (size_t si = 0; si < shapes->size(); ++si) {
                std::string p = Reader::Index(sp, si);
                const json& sj = rd.Object((*shapes)[si], p);
                std::string type = rd.String(rd.Need(sj, p, "type"), Reader::Join(p, "type"));
                if (type != "box" && type != "sphere" && type != "capsule")
                    rd.Fail(Reader::Join(p, "type"),
                            "expected \"box\", \"sphere\" or \"capsule\", not \"" + type + "\"");
                Vec3 size = rd.Triple(rd.Need(sj, p, "size"), Reader::Join(p, "size"));
                if (size.x <= 0 || size.y <= 0 || size.z <= 0)
                    rd.Fail(Reader::Join(p, "size"), "expected sizes above 0");
                Mesh mesh;
                rd.Colour(rd.Need(sj, p, "color"), Reader::Join(p, "color"), mesh);
                if (auto bias = sj.find("bias"); bias != sj.end()) {
                    // Subtracted from the depth when sorting, so a larger bias draws the shape
                    // later, over surfaces that are slightly nearer.
                    mesh.bias = rd.Number(*bias, Reader::Join(p, "bias"));
                    if (mesh.bias < 0) rd.Fail(Reader::Join(p, "bias"), "expected 0 or more");
                }
                if (auto stretch = sj.find("stretch"); stretch != sj.end()) {
                    if (!stretch->is_boolean())
                        rd.Fail(Reader::Join(p, "stretch"), "expected true or false");
                    // The file's "stretch" is stored inverted; World::Place shows what the flag
                    // changes.
                    mesh.rigid = !stretch->get<bool>();
                }
                mesh.centre = rd.OptionalTriple(sj, p, "offset", {});
                // Finer meshes for shapes that are large within this model. With a largest
                // dimension of 2, a sphere of radius 0.5 has 0.25 and gets 8 stacks of 14 slices;
                // from 0.35 on it would get 12 of 22.
                float rel = MaxDim(type, size) / largest;
                bool big = rel >= 0.35f, mid = rel >= 0.12f;
                if (type == "box")
                    Box(size, mesh);
                else if (type == "sphere")
                    Sphere(size, big ? 12 : mid ? 8 : 6, big ? 22 : mid ? 14 : 10, mesh);
                else
                    Capsule(size, big ? 4 : 3, big ? 16 : 12, mesh);
                FinishMesh(mesh.centre, rd.OptionalTriple(sj, p, "rot", {}), mesh);
                bone.meshes.push_back(std::move(mesh));
            }
        }
        // Added after its own checks, so a bone cannot name itself as parent.
        model.bones_.push_back(std::move(bone));
    }

    const json& clips = rd.Array(rd.Need(j, "", "clips"), "clips", true);
    for (size_t ci = 0; ci < clips.size(); ++ci) {
        std::string cp = Reader::Index("clips", ci);
        const json& cj = rd.Object(clips[ci], cp);
        const json& motion = rd.Need(cj, cp, "motion");
        // Clip 0 must be motion 1, clip 1 motion 2 and so on, because playback finds a clip at
        // `motionNo - 1`.
        if (!motion.is_number_integer() || motion.get<int64_t>() != static_cast<int64_t>(ci + 1))
            rd.Fail(Reader::Join(cp, "motion"),
                    "expected " + std::to_string(ci + 1) + " (clips are listed by motion number)");
        Clip clip;
        clip.duration = rd.Number(rd.Need(cj, cp, "duration"), Reader::Join(cp, "duration"));
        if (clip.duration <= 0) rd.Fail(Reader::Join(cp, "duration"), "expected above 0");
        if (auto interp = cj.find("interp"); interp != cj.end()) {
            std::string s = rd.String(*interp, Reader::Join(cp, "interp"));
            if (s == "smooth")
                clip.interp = Interp::Smooth;
            else if (s == "cubic")
                clip.interp = Interp::Cubic;
            else if (s == "linear")
                clip.interp = Interp::Linear;
            else
                rd.Fail(Reader::Join(cp, "interp"), "expected \"smooth\", \"cubic\" or \"linear\"");
        }
        // Sized for all bones, so a bone the clip does not mention has empty channels and keeps
        // its rest pose.
        clip.tracks.resize(model.bones_.size());
        if (auto tracks = cj.find("tracks"); tracks != cj.end()) {
            std::string tp = Reader::Join(cp, "tracks");
            rd.Object(*tracks, tp);
            for (auto it = tracks->begin(); it != tracks->end(); ++it) {
                std::string kp = Reader::Join(tp, it.key());
                auto bone = std::find_if(model.bones_.begin(), model.bones_.end(),
                                         [&](const Bone& b) { return b.name == it.key(); });
                if (bone == model.bones_.end()) rd.Fail(kp, "unknown bone");
                Track& track = clip.tracks[static_cast<size_t>(bone - model.bones_.begin())];
                rd.Array(it.value(), kp, true);
                for (size_t ki = 0; ki < it.value().size(); ++ki) {
                    std::string p = Reader::Index(kp, ki);
                    const json& kj = rd.Object(it.value()[ki], p);
                    float t = rd.Number(rd.Need(kj, p, "t"), Reader::Join(p, "t"));
                    if (t < 0 || t > clip.duration)
                        rd.Fail(Reader::Join(p, "t"), "outside the clip's 0..duration");
                    bool any = false;
                    // A key may carry any of the three channels, and each goes into its own list.
                    // A bone can thus turn at times when its position has no key.
                    for (auto [name, channel] :
                         {std::pair{"rot", &track.rot}, std::pair{"pos", &track.pos},
                          std::pair{"scale", &track.scale}}) {
                        auto v = kj.find(name);
                        if (v == kj.end()) continue;
                        any = true;
                        // Compared within one channel and strictly, so sampling never divides by a
                        // zero interval.
                        if (!channel->empty() && channel->back().t >= t)
                            rd.Fail(Reader::Join(p, "t"), "keys must be in increasing time order");
                        channel->push_back({t, rd.Triple(*v, Reader::Join(p, name))});
                    }
                    if (!any) rd.Fail(p, "expected at least one of rot, pos, scale");
                }
            }
        }
        model.clips_.push_back(std::move(clip));
    }
    // Needs the complete bone list. A height of zero means nothing is visible at rest, and it is
    // refused because Draw divides by it.
    model.FitRest();
    if (model.restHeight_ <= 0) rd.Fail("bones", "no shapes to draw");
    return model;
}

float Model::MotionDuration(int motionNo) const {
    // Unknown motion numbers fall back to motion 1, as in Sample; the loader guarantees at least
    // one clip.
    if (motionNo < 1 || motionNo > MotionCount()) motionNo = 1;
    return clips_[static_cast<size_t>(motionNo - 1)].duration;
}

std::vector<BonePose> Model::RestPose() const {
    std::vector<BonePose> pose(bones_.size());
    // Only the scale is copied. The bone's offset is added later in Pose, so a clip's positions
    // are shifts from rest.
    for (size_t b = 0; b < bones_.size(); ++b) pose[b].scale = bones_[b].scale;
    return pose;
}

// Motion 1 is the base and loops. Any other motion plays once, then gives way to the base over
// `kSettleSeconds`, so the caller can let the clip time run on.
void Model::Sample(int motionNo, float t, std::vector<BonePose>& pose) const {
    pose = RestPose();
    if (motionNo < 1 || motionNo > MotionCount()) motionNo = 1;
    // Written as a negation so that a time that is not a number also becomes 0.
    if (!(t > 0)) t = 0;
    const Clip& base = clips_[0];
    if (motionNo == 1) {
        // Wraps the time: with a duration of 2, time 5 samples the base at 1.
        SampleClip(base, std::fmod(t, base.duration), pose);
        return;
    }
    const Clip& clip = clips_[static_cast<size_t>(motionNo - 1)];
    if (t < clip.duration) {
        SampleClip(clip, t, pose);
        return;
    }
    // The base starts from its beginning at the moment the motion ends, and is already moving
    // while the blend runs.
    float after = t - clip.duration;
    SampleClip(base, std::fmod(after, base.duration), pose);
    if (after >= kSettleSeconds) return;
    std::vector<BonePose> end = RestPose();
    SampleClip(clip, clip.duration, end);
    // Starts at 0, which is exactly the motion's last pose, and reaches 1 at the full base pose,
    // so neither end of the blend jumps.
    float w = Smoothstep(after / kSettleSeconds);
    auto mix = [w](Vec3 a, Vec3 b) { return a + (b - a) * w; };
    for (size_t b = 0; b < pose.size(); ++b) {
        pose[b].rot = {BlendAngle(end[b].rot.x, pose[b].rot.x, w),
                       BlendAngle(end[b].rot.y, pose[b].rot.y, w),
                       BlendAngle(end[b].rot.z, pose[b].rot.z, w)};
        pose[b].pos = mix(end[b].pos, pose[b].pos);
        pose[b].scale = mix(end[b].scale, pose[b].scale);
    }
}

namespace {

struct World {
    Mat3 rot;
    Vec3 pos, scale{1, 1, 1};
    Vec3 Place(const Mesh& mesh, Vec3 v) const {
        // A rigid shape's centre moves with the scale while its size stays. With scale 2, centre 1
        // and a vertex at 1.5, the vertex goes to 2 + 0.5 = 2.5; a stretching shape puts it at 3.
        if (mesh.rigid) return pos + rot * (Mul(scale, mesh.centre) + (v - mesh.centre));
        return pos + rot * Mul(scale, v);
    }
};

void Pose(const std::vector<Bone>& bones, const std::vector<BonePose>& pose,
          std::vector<World>& world) {
    world.resize(bones.size());
    // One forward pass is enough, because a parent's transform is ready before its children are
    // reached.
    for (size_t b = 0; b < bones.size(); ++b) {
        Vec3 local = bones[b].offset + pose[b].pos;
        Mat3 rot = Euler(pose[b].rot);
        World& w = world[b];
        if (bones[b].parent < 0) {
            w.rot = rot;
            w.pos = local;
        } else {
            // A parent's scale moves its children but does not stretch their shapes.
            const World& p = world[static_cast<size_t>(bones[b].parent)];
            w.rot = p.rot * rot;
            w.pos = p.pos + p.rot * Mul(p.scale, local);
        }
        // The bone's own scale, not multiplied by the parent's. Shrinking a parent to zero pulls
        // its children to its position but does not shrink their shapes.
        w.scale = pose[b].scale;
    }
}

}  // namespace

void Model::FitRest() {
    std::vector<World> world;
    Pose(bones_, RestPose(), world);
    float lo = 0, hi = 0;
    bool any = false;
    for (size_t b = 0; b < bones_.size(); ++b) {
        // a prop hidden at rest has collapsed to a point that must not count
        Vec3 s = world[b].scale;
        if (s.x <= 0 || s.y <= 0 || s.z <= 0) continue;
        for (const Mesh& mesh : bones_[b].meshes)
            for (Vec3 v : mesh.verts) {
                // Measured along the camera's up direction, not the model's y, because the height
                // has to match what the tilted view shows.
                float y = Dot(world[b].Place(mesh, v), kUp);
                // The first vertex sets both limits; comparing it with the initial 0 would wrongly
                // include that height.
                lo = any ? std::min(lo, y) : y;
                hi = any ? std::max(hi, y) : y;
                any = true;
            }
    }
    restBottom_ = lo;
    restHeight_ = hi - lo;
    Vec3 root = world.empty() ? Vec3{} : world[0].pos;
    // Ties the horizontal position to the root bone at rest instead of the outline's middle, so an
    // outstretched arm does not push the figure sideways.
    anchorX_ = Dot({root.x, 0, root.z}, kRight);
}

void Model::Draw(const std::vector<BonePose>& pose, bool lightOn, float cx, float cyBottom,
                 float height, std::vector<Triangle>& out) const {
    std::vector<World> world;
    Pose(bones_, pose, world);
    // The scale comes from the rest height, not the current pose, so a crouch looks lower and a
    // jump higher instead of being fitted again.
    float s = height / restHeight_;
    // `out` may already hold triangles from the caller; those before this point are neither
    // changed nor sorted.
    size_t first = out.size();
    std::vector<Vec3> verts;
    for (size_t b = 0; b < bones_.size(); ++b) {
        const World& w = world[b];
        for (const Mesh& mesh : bones_[b].meshes) {
            verts.clear();
            for (Vec3 v : mesh.verts) verts.push_back(w.Place(mesh, v));
            for (const auto& t : mesh.tris) {
                Vec3 a = verts[static_cast<size_t>(t[0])], b2 = verts[static_cast<size_t>(t[1])],
                     c = verts[static_cast<size_t>(t[2])];
                Vec3 n = Cross(b2 - a, c - a);
                // Skips faces turned away or seen edge-on. A collapsed triangle has a zero normal
                // and drops out here too.
                if (Dot(n, kToCamera) <= 0) continue;
                float shade = kLightOff;
                if (lightOn)
                    shade = kAmbient + kDiffuse * std::max(0.0f, Dot(Normalize(n), kToLight));
                auto channel = [shade](uint8_t base) {
                    return static_cast<uint8_t>(
                        std::clamp(std::lround(static_cast<float>(base) * shade), 0L, 255L));
                };
                Triangle tri;
                const Vec3* p[3] = {&a, &b2, &c};
                for (int k = 0; k < 3; ++k) {
                    tri.x[k] = cx + (Dot(*p[k], kRight) - anchorX_) * s;
                    // Screen y grows downwards, so height is subtracted. With `height` 100 and a
                    // rest height of 2, `s` is 50, and a point 1 above the rest bottom lands 50
                    // above `cyBottom`.
                    tri.y[k] = cyBottom - (Dot(*p[k], kUp) - restBottom_) * s;
                }
                // One depth per triangle, taken at its middle; larger means farther away.
                tri.depth = (Dot((a + b2 + c) * (1.0f / 3), kForward) - mesh.bias) * s;
                tri.r = channel(mesh.r);
                tri.g = channel(mesh.g);
                tri.b = channel(mesh.b);
                tri.a = 255;
                out.push_back(tri);
            }
        }
    }
    // Far to near, so that nearer triangles paint over farther ones. The stable sort keeps bone
    // and mesh order for equal depths, so ties do not change places between frames.
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const Triangle& l, const Triangle& r) { return l.depth > r.depth; });
}

void Model::Render(int motionNo, float t, bool lightOn, float cx, float cyBottom, float height,
                   std::vector<Triangle>& out) const {
    std::vector<BonePose> pose;
    Sample(motionNo, t, pose);
    Draw(pose, lightOn, cx, cyBottom, height, out);
}

// Draws the pose the model was measured in, without sampling a clip, so the figure spans exactly
// `height` above `cyBottom`.
void Model::RenderRest(bool lightOn, float cx, float cyBottom, float height,
                       std::vector<Triangle>& out) const {
    Draw(RestPose(), lightOn, cx, cyBottom, height, out);
}

}  // namespace engine::character
