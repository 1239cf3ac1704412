// The model's compiled form, written at build time beside the model text and read at start-up in
// place of it. Every number is stored as it is in memory (this machine's byte order and float
// layout, which the header's marker checks), so a model read back draws bit for bit what the
// text loaded.
//
//   "CQMODEL", layout version (1 byte), byte-order marker (u32), source hash (u64),
//   restBottom, restHeight, anchorX (f32),
//   bones:  count, then each: name (count + bytes), parent (i32), offset, scale,
//           meshes: count, then each: verts (count + Vec3s), tris (count + 3 x i32),
//                   r, g, b (u8), bias (f32), rigid (u8), centre
//   clips:  count, then each: duration (f32), interp (u8), one track per bone: rot, pos and
//           scale keys (count + (t, Vec3) each)
// Counts are u32. Vec3 is three f32.
#include <cmath>
#include <cstring>

#include "engine/character/model.h"

namespace engine::character {

using detail::Bone;
using detail::Clip;
using detail::Interp;
using detail::Key;
using detail::Mesh;
using detail::Track;
using detail::Vec3;

namespace {

constexpr char kMagic[8] = {'C', 'Q', 'M', 'O', 'D', 'E', 'L', 1};
constexpr uint32_t kByteOrder = 0x01020304;

class Writer {
public:
    template <typename T>
    void Put(const T& value) {
        const char* p = reinterpret_cast<const char*>(&value);
        out.append(p, sizeof(T));
    }
    void Count(size_t n) { Put(static_cast<uint32_t>(n)); }
    void Put3(const Vec3& v) {
        Put(v.x);
        Put(v.y);
        Put(v.z);
    }
    void Keys(const std::vector<Key>& keys) {
        Count(keys.size());
        for (const Key& k : keys) {
            Put(k.t);
            Put3(k.v);
        }
    }
    std::string out;
};

// Reads from the front of the bytes; any read past their end, or a count larger than what is
// left could hold, marks the whole form bad.
class Reader {
public:
    explicit Reader(std::string_view bytes) : rest_(bytes) {}

    bool ok() const { return ok_; }
    bool atEnd() const { return rest_.empty(); }

    template <typename T>
    T Get() {
        T value{};
        if (!ok_ || rest_.size() < sizeof(T)) {
            ok_ = false;
            return value;
        }
        std::memcpy(&value, rest_.data(), sizeof(T));
        rest_.remove_prefix(sizeof(T));
        return value;
    }
    // A count of items of at least `itemBytes` each.
    size_t Count(size_t itemBytes) {
        const auto n = Get<uint32_t>();
        if (ok_ && static_cast<uint64_t>(n) * itemBytes > rest_.size()) ok_ = false;
        return ok_ ? n : 0;
    }
    float Number() {
        const auto f = Get<float>();
        if (!std::isfinite(f)) ok_ = false;
        return f;
    }
    Vec3 Get3() {
        Vec3 v;
        v.x = Number();
        v.y = Number();
        v.z = Number();
        return v;
    }
    std::string Text() {
        const size_t n = Count(1);
        if (!ok_) return {};
        std::string s(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return s;
    }
    std::vector<Key> Keys(float duration) {
        std::vector<Key> keys(Count(4 * sizeof(float)));
        for (Key& k : keys) {
            k.t = Number();
            k.v = Get3();
            if (k.t < 0 || k.t > duration || (&k != keys.data() && (&k - 1)->t >= k.t)) ok_ = false;
        }
        return keys;
    }

private:
    std::string_view rest_;
    bool ok_ = true;
};

}  // namespace

uint64_t Model::SourceHash(std::string_view text) {
    uint64_t h = 14695981039346656037ull;  // 64-bit FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h ^ text.size();
}

std::string Model::Compile(uint64_t sourceHash) const {
    Writer w;
    w.out.append(kMagic, sizeof kMagic);
    w.Put(kByteOrder);
    w.Put(sourceHash);
    w.Put(restBottom_);
    w.Put(restHeight_);
    w.Put(anchorX_);
    w.Count(bones_.size());
    for (const Bone& bone : bones_) {
        w.Count(bone.name.size());
        w.out += bone.name;
        w.Put(static_cast<int32_t>(bone.parent));
        w.Put3(bone.offset);
        w.Put3(bone.scale);
        w.Count(bone.meshes.size());
        for (const Mesh& mesh : bone.meshes) {
            w.Count(mesh.verts.size());
            for (const Vec3& v : mesh.verts) w.Put3(v);
            w.Count(mesh.tris.size());
            for (const auto& t : mesh.tris)
                for (int i : t) w.Put(static_cast<int32_t>(i));
            w.Put(mesh.r);
            w.Put(mesh.g);
            w.Put(mesh.b);
            w.Put(mesh.bias);
            w.Put(static_cast<uint8_t>(mesh.rigid));
            w.Put3(mesh.centre);
        }
    }
    w.Count(clips_.size());
    for (const Clip& clip : clips_) {
        w.Put(clip.duration);
        w.Put(static_cast<uint8_t>(clip.interp));
        for (const Track& track : clip.tracks) {
            w.Keys(track.rot);
            w.Keys(track.pos);
            w.Keys(track.scale);
        }
    }
    return std::move(w.out);
}

std::optional<Model> Model::FromCompiled(std::string_view bytes, uint64_t sourceHash) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return std::nullopt;
    Reader r(bytes.substr(sizeof kMagic));
    if (r.Get<uint32_t>() != kByteOrder || r.Get<uint64_t>() != sourceHash) return std::nullopt;
    Model model;
    model.restBottom_ = r.Number();
    model.restHeight_ = r.Number();
    model.anchorX_ = r.Number();
    model.bones_.resize(r.Count(1));
    for (size_t b = 0; b < model.bones_.size() && r.ok(); ++b) {
        Bone& bone = model.bones_[b];
        bone.name = r.Text();
        bone.parent = r.Get<int32_t>();
        // Parents come before their children, and only the first bone has none.
        if (b == 0 ? bone.parent != -1 : bone.parent < 0 || static_cast<size_t>(bone.parent) >= b)
            return std::nullopt;
        bone.offset = r.Get3();
        bone.scale = r.Get3();
        bone.meshes.resize(r.Count(1));
        for (Mesh& mesh : bone.meshes) {
            mesh.verts.resize(r.Count(3 * sizeof(float)));
            for (Vec3& v : mesh.verts) v = r.Get3();
            mesh.tris.resize(r.Count(3 * sizeof(int32_t)));
            for (auto& t : mesh.tris)
                for (int& i : t) {
                    i = r.Get<int32_t>();
                    if (i < 0 || static_cast<size_t>(i) >= mesh.verts.size()) return std::nullopt;
                }
            mesh.r = r.Get<uint8_t>();
            mesh.g = r.Get<uint8_t>();
            mesh.b = r.Get<uint8_t>();
            mesh.bias = r.Number();
            const auto rigid = r.Get<uint8_t>();
            if (rigid > 1) return std::nullopt;
            mesh.rigid = rigid == 1;
            mesh.centre = r.Get3();
        }
    }
    model.clips_.resize(r.Count(1));
    for (Clip& clip : model.clips_) {
        if (!r.ok()) break;
        clip.duration = r.Number();
        const auto interp = r.Get<uint8_t>();
        if (interp > static_cast<uint8_t>(Interp::Linear) || !(clip.duration > 0))
            return std::nullopt;
        clip.interp = static_cast<Interp>(interp);
        clip.tracks.resize(model.bones_.size());
        for (Track& track : clip.tracks) {
            track.rot = r.Keys(clip.duration);
            track.pos = r.Keys(clip.duration);
            track.scale = r.Keys(clip.duration);
        }
    }
    if (!r.ok() || !r.atEnd() || model.bones_.empty() || model.clips_.empty() ||
        !(model.restHeight_ > 0))
        return std::nullopt;
    return model;
}

}  // namespace engine::character
