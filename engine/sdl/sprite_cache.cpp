/*
 * Turns sprite paths into SDL textures and remembers them by file and pixel size. Get serves one
 * sprite on demand: it resolves the path, builds the key, looks among the textures and then the
 * failures, and only then loads. Prepare does this ahead of time for SVG drawings, spreading the
 * rasterising over threads and cutting large drawings into bands of rows that are joined again.
 * Both end in Store, which uses up the surface and records either a texture or a failure. Textures
 * are made on the calling thread and stamped when stored or fetched, and Trim and Evict go by that
 * stamp.
 */
#include "engine/sdl/sprite_cache.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <regex>
#include <thread>

#include "engine/sdl/cache_bound.h"
#include "engine/services/resources.h"

namespace engine {

namespace {

// Bounds each side of a requested size. The raster behind it can be larger, as RasteriseSvg may
// overshoot one side to cover the rectangle.
constexpr int kMaxRaster = 4096;

bool IsSvg(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return ext == ".svg";
}

// The caller frees the result; null means the drawing could not be rasterised. For a square
// drawing at 50 x 100, the load by width gives 50 x 50, which is too short, so the load by height
// replaces it with 100 x 100.
SDL_Surface* RasteriseSvg(const std::string& data, int w, int h) {
    // A zero width or height lets that side follow from the other at the drawing's own
    // proportions.
    auto load = [&data](int width, int height) {
        SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
        return rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
    };
    // SDL_image keeps the drawing's aspect ratio; a sprite is stretched to its rectangle, so
    // rasterise at the larger of the two scales and let the renderer shrink the other axis. A
    // drawing far from the rectangle's shape (1 x 3000) would need a raster of gigabytes that way:
    // both of its sides are held to a few times the rectangle's, and the drawing fits inside.
    const int limit = 4 * std::max({w, h, 256});
    // The small probe only serves to learn the proportions, so they are approximate. A 1 x 3000
    // drawing for 100 x 100 probes as about 1 x 64, giving a cover of 100 x 6400; the limit is
    // 1024, so it is loaded within 100 x 1024.
    if (SDL_Surface* probe = load(64, 64)) {
        const double aspect = static_cast<double>(probe->h) / std::max(probe->w, 1);
        SDL_FreeSurface(probe);
        double coverW = w, coverH = w * aspect;
        if (coverH < h) coverH = h, coverW = h / aspect;
        if (coverW > limit || coverH > limit)
            return load(static_cast<int>(std::min<double>(coverW, limit)),
                        static_cast<int>(std::min<double>(coverH, limit)));
    }
    SDL_Surface* s = load(w, 0);
    if (s && s->h < h) {
        SDL_FreeSurface(s);
        s = load(0, h);
    }
    return s;
}

// The root element of a drawing whose size is its view box and nothing else: such a drawing can be
// rasterised in bands by narrowing the view box to each band's rows.
struct RootBox {
    double x = 0, y = 0, w = 0, h = 0;
    size_t tagBegin = 0, tagEnd = 0;  // the root element's start tag, "<svg ... >"
};

// Gives nothing as soon as the tag holds something not understood, and the drawing is then
// rasterised whole. An xmlns:xlink declaration is enough for that, and so is a view box separated
// by commas, of which sscanf reads one number.
std::optional<RootBox> FindRootBox(const std::string& svg) {
    static const std::regex attribute(R"re(\s+([A-Za-z:]+)="([^"]*)")re");
    RootBox box;
    box.tagBegin = svg.find("<svg");
    if (box.tagBegin == std::string::npos) return std::nullopt;
    box.tagEnd = svg.find('>', box.tagBegin);
    if (box.tagEnd == std::string::npos) return std::nullopt;
    const std::string tag = svg.substr(box.tagBegin + 4, box.tagEnd - box.tagBegin - 4);
    bool viewBox = false;
    std::string rest = tag;
    for (std::sregex_iterator it(tag.begin(), tag.end(), attribute), end; it != end; ++it) {
        const std::string name = (*it)[1], value = (*it)[2];
        if (name == "viewBox") {
            viewBox =
                std::sscanf(value.c_str(), "%lf %lf %lf %lf", &box.x, &box.y, &box.w, &box.h) == 4;
        } else if (name != "xmlns" && name != "version" && name != "width" && name != "height" &&
                   !(name == "preserveAspectRatio" && value == "none")) {
            return std::nullopt;  // anything else might change how the drawing maps to pixels
        }
        // Cutting out each recognised attribute leaves behind what the pattern missed, such as
        // single-quoted values; the check below then refuses the drawing. Only blanks and the
        // slash of a self-closing tag may remain.
        rest.replace(rest.find(it->str()), it->str().size(), "");
    }
    const bool onlyAttributes = rest.find_first_not_of(" \t\r\n/") == std::string::npos;
    if (!viewBox || !onlyAttributes || box.w <= 0 || box.h <= 0) return std::nullopt;
    return box;
}

// Rows of one band, rasterised at `w` pixels across.
SDL_Surface* RasteriseBand(const std::string& svg, int w) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    return rw ? IMG_LoadSizedSVG_RW(rw, w, 0) : nullptr;
}

}  // namespace

// An empty plan means the drawing is to be rasterised whole. With a 400 x 640 view box at 800 x
// 1280 and 8 threads, the scale is 2 and there are 8 bands of 160 rows; band 1 starts at row 160,
// so its view box starts 80 units down and is (160 + 2) / 2 = 81 units high.
std::vector<SpriteCache::Band> SpriteCache::PlanBands(const std::string& svg, int w, int h,
                                                      unsigned threads) {
    constexpr int kMinRows = 64;
    if (threads < 2 || h < 2 * kMinRows) return {};
    const std::optional<RootBox> box = FindRootBox(svg);
    if (!box) return {};
    // Only a drawing drawn at its own proportions: the band rows then match the whole's rows.
    const double scale = w / box->w;
    const int rows = static_cast<int>(std::lround(box->h * scale));
    if (std::abs(rows - h) > 1) return {};
    // At least 1 here, since h is 128 or more and rows is at most one less. A plan can therefore
    // hold a single band: h 128 with 127 rows gives 127 / 64 = 1.
    const int count = std::min<int>(static_cast<int>(threads), rows / kMinRows);
    std::vector<Band> bands;
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing makes each band start where the one before ended, and the
        // last end at rows: 1000 rows in 3 bands split at 333 and 666.
        const int row0 = rows * i / count, row1 = rows * (i + 1) / count;
        // Two spare rows, so that rounding inside the rasteriser never leaves a band short.
        const double y = box->y + row0 / scale, height = (row1 - row0 + 2) / scale;
        // Six numbers of at most 24 characters and 100 characters of fixed text fit in here; a
        // longer tag would be cut short by snprintf.
        char tag[256];
        std::snprintf(
            tag, sizeof tag,
            "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%.17g %.17g %.17g %.17g\" "
            "width=\"%.17g\" height=\"%.17g\" preserveAspectRatio=\"none\">",
            box->x, y, box->w, height, box->w, height);
        std::string text = svg;
        text.replace(box->tagBegin, box->tagEnd - box->tagBegin + 1, tag);
        bands.push_back(Band{std::move(text), row0, row1 - row0});
    }
    return bands;
}

// Frees the bands' surfaces whether or not it succeeds, so their pointers are dead afterwards.
// `bands` must not be empty. Null means a band is missing or too small, or the joined surface
// could not be made.
SDL_Surface* SpriteCache::JoinBands(const std::vector<Band*>& bands, int w) {
    int rows = 0;
    for (const Band* b : bands) {
        if (!b->surface || b->surface->w < w || b->surface->h < b->rows) {
            for (const Band* o : bands) SDL_FreeSurface(o->surface);
            return nullptr;
        }
        rows = std::max(rows, b->row0 + b->rows);
    }
    SDL_Surface* whole =
        SDL_CreateRGBSurfaceWithFormat(0, w, rows, 32, bands.front()->surface->format->format);
    for (const Band* b : bands) {
        if (whole) {
            // Copied row by row because the pitches may differ. Taking only b->rows rows leaves
            // out the spare ones, which would otherwise overwrite the start of the next band or
            // run past the end.
            for (int r = 0; r < b->rows; ++r)
                std::memcpy(static_cast<Uint8*>(whole->pixels) +
                                static_cast<size_t>(b->row0 + r) * whole->pitch,
                            static_cast<const Uint8*>(b->surface->pixels) +
                                static_cast<size_t>(r) * b->surface->pitch,
                            static_cast<size_t>(w) * 4);
        }
        SDL_FreeSurface(b->surface);
    }
    return whole;
}

// The renderer must still exist here, as destroying an SDL renderer frees its textures as well.
SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : textures_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

// A sprite that was not found is remembered too, so it is not searched for again. Another
// Resources object, told apart by its address, empties the memory and ends the life of the
// pointers returned before.
const std::filesystem::path* SpriteCache::Resolve(const Resources& resources,
                                                  const std::string& path) {
    if (&resources != resolvedWith_) {
        resolved_.clear();
        resolvedWith_ = &resources;
    }
    auto found = resolved_.find(path);
    if (found == resolved_.end()) found = resolved_.emplace(path, resources.FindSprite(path)).first;
    return found->second ? &*found->second : nullptr;
}

// Clamps w and h in the caller's variables, so that the size rasterised is the size in the key:
// 5000 x 0 becomes 4096 x 1.
SpriteCache::Key SpriteCache::KeyOf(const std::filesystem::path& file, int& w, int& h) {
    w = std::clamp(w, 1, kMaxRaster);
    h = std::clamp(h, 1, kMaxRaster);
    // A bitmap has one size; only drawings are rasterised per size.
    const bool svg = IsSvg(file);
    return std::make_tuple(file.string(), svg ? w : 0, svg ? h : 0);
}

SDL_Texture* SpriteCache::Get(const Resources& resources, const std::string& path, int w, int h,
                              uint64_t now) {
    const std::filesystem::path* file = Resolve(resources, path);
    if (!file) return nullptr;
    const Key key = KeyOf(*file, w, h);
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        it->second.lastUsed = now;
        return it->second.texture;
    }
    // Without this a broken picture would be read and logged again on every frame that draws it.
    if (failed_.count(key)) return nullptr;
    return Store(key, path, Load(*file, w, h), w, h, now);
}

SDL_Texture* SpriteCache::Store(const Key& key, const std::string& path, SDL_Surface* surface,
                                int w, int h, uint64_t now) {
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!texture) {
        const std::string what = path + " " + std::to_string(w) + "x" + std::to_string(h);
        if (log_) log_("error: sprite " + what + " could not be drawn: " + SDL_GetError());
        failed_.insert(key);
        failedInOrder_.push_back(key);
        failures_.push_back(what);
        // The three failure containers grow and shrink together, which relies on callers never
        // storing a key that is already in failed_.
        if (failures_.size() > kMaxFailures) {
            failed_.erase(failedInOrder_.front());
            failedInOrder_.pop_front();
            failures_.pop_front();
        }
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Overwrites without destroying, so the key must not have a texture yet; Get and Prepare check
    // that first.
    textures_[key] = Entry{texture, now};
    Trim(now);
    return texture;
}

// Bitmaps are left to Get, and so is a drawing that would be the only piece of work.
void SpriteCache::Prepare(const Resources& resources, const std::vector<Request>& requests,
                          uint64_t now) {
    struct Job {
        Key key;
        std::string path;
        int w, h;
        std::string data;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    for (const Request& r : requests) {
        if (r.w <= 0 || r.h <= 0) continue;
        const std::filesystem::path* file = Resolve(resources, r.path);
        if (!file || !IsSvg(*file)) continue;
        int w = r.w, h = r.h;
        Key key = KeyOf(*file, w, h);
        // Several requests for the same picture and size make one job; a second one would replace
        // the first texture in Store and leak it.
        if (textures_.count(key) || failed_.count(key) ||
            std::any_of(jobs.begin(), jobs.end(), [&](const Job& j) { return j.key == key; }))
            continue;
        auto data = Resources::ReadFile(*file);
        if (!data)
            Store(key, r.path, nullptr, w, h, now);
        else if (SDL_Surface* kept = rasters_.Find(*data, w, h))
            Store(key, r.path, kept, w, h, now);
        else
            jobs.push_back(Job{std::move(key), r.path, w, h, std::move(*data)});
    }
    // hardware_concurrency may return 0 when the count is unknown.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    // A drawing the size of the screen is cut into bands of rows, one per thread.
    std::vector<Band> pieces;
    for (size_t i = 0; i < jobs.size(); ++i) {
        std::vector<Band> bands = PlanBands(jobs[i].data, jobs[i].w, jobs[i].h, threads);
        if (bands.empty()) bands.push_back(Band{jobs[i].data, 0, 0});
        for (Band& b : bands) {
            b.job = i;
            pieces.push_back(std::move(b));
        }
    }
    if (pieces.size() < 2) return;  // one drawing is no reason to start a thread

    // Rasterising touches no renderer state, so it runs off the main thread; the textures are
    // made here afterwards.
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each index is handed out once, so a thread writes only to its own piece and needs no
        // lock. Neither vector may change size while the threads run.
        for (size_t i; (i = next.fetch_add(1)) < pieces.size();) {
            Band& b = pieces[i];
            const Job& job = jobs[b.job];
            b.surface = b.rows ? RasteriseBand(b.svg, job.w) : RasteriseSvg(b.svg, job.w, job.h);
        }
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too: 3 pieces start two threads.
    for (size_t t = 1; t < std::min<size_t>(threads, pieces.size()); ++t) pool.emplace_back(work);
    work();
    for (auto& t : pool) t.join();

    for (size_t i = 0; i < jobs.size(); ++i) {
        std::vector<Band*> mine;
        for (Band& b : pieces)
            if (b.job == i) mine.push_back(&b);
        // A single band with rows set still carries spare rows to cut off, so it goes through
        // JoinBands as well.
        const bool banded = mine.size() > 1 || mine[0]->rows;
        SDL_Surface* surface = banded ? JoinBands(mine, jobs[i].w) : mine[0]->surface;
        // Bands that do not join are no reason to go without the picture.
        if (!surface && banded) surface = RasteriseSvg(jobs[i].data, jobs[i].w, jobs[i].h);
        // Must come before Store, which frees the surface.
        rasters_.Keep(jobs[i].data, jobs[i].w, jobs[i].h, surface);
        Store(jobs[i].key, jobs[i].path, surface, jobs[i].w, jobs[i].h, now);
    }
}

void SpriteCache::Trim(uint64_t now) {
    TrimOldest(textures_, kMaxTextures, now, [](Entry& e) {
        if (e.texture) SDL_DestroyTexture(e.texture);
    });
}

// Bitmaps ignore w and h and load at their own size. Kept rasters are looked up by the file's
// contents, not its path, so an edited drawing is not given its old raster.
SDL_Surface* SpriteCache::Load(const std::filesystem::path& file, int w, int h) {
    if (!IsSvg(file)) return IMG_Load(file.string().c_str());
    auto data = Resources::ReadFile(file);
    if (!data) return nullptr;
    if (SDL_Surface* kept = rasters_.Find(*data, w, h)) return kept;
    SDL_Surface* surface = RasteriseSvg(*data, w, h);
    rasters_.Keep(*data, w, h, surface);
    return surface;
}

// Stamps must not lie after `now`, or the unsigned difference wraps to a huge age. With now 5000
// and a limit of 3000, a stamp of 2000 stays and one of 1999 goes, unless it equals shownAt.
void SpriteCache::Evict(uint64_t now, uint64_t maxAgeMs, uint64_t shownAt) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (now - it->second.lastUsed > maxAgeMs && it->second.lastUsed != shownAt) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
