// The count bound both desktop caches share: ageing alone lets a cache grow with every distinct
// picture size or text drawn within its lifetime, so each also stops at a number of entries.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Erases the least recently used entries of `map` (values with a `lastUsed` field) while it holds
// more than `max`, sparing those used at `now`, whose textures the frame being drawn may still
// hold; `drop` frees what an entry owns before it goes.
template <class Map, class Drop>
void TrimOldest(Map& map, size_t max, uint64_t now, Drop drop) {
    if (map.size() <= max) return;
    std::vector<typename Map::iterator> old;
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it->second.lastUsed < now) old.push_back(it);
    std::sort(old.begin(), old.end(),
              [](const auto& a, const auto& b) { return a->second.lastUsed < b->second.lastUsed; });
    for (size_t i = 0; i < old.size() && map.size() > max; ++i) {
        drop(old[i]->second);
        map.erase(old[i]);
    }
}

}  // namespace engine
