#include "engine/nav/NearestPolygonMemo.h"

#include <cstring>

namespace engine {

namespace {
// Bit for bit: -0 and 0 are different questions, since the answer may copy the point.
bool Same(const glm::vec3& a, const glm::vec3& b) {
    return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0;
}
}  // namespace

const NearestPolygonMemo::Answer* NearestPolygonMemo::Find(const glm::vec3& point,
                                                           const glm::vec3& searchExtents) const {
    for (const Entry& entry : _entries) {
        if (entry.used && Same(entry.point, point) && Same(entry.searchExtents, searchExtents)) {
            return &entry.answer;
        }
    }
    return nullptr;
}

void NearestPolygonMemo::Keep(const glm::vec3& point, const glm::vec3& searchExtents,
                              const Answer& answer) {
    _entries[_next] = Entry{point, searchExtents, answer, true};
    _next = (_next + 1) % Size;
}

}  // namespace engine
