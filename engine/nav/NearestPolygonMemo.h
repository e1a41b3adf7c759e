#pragma once

#include <array>
#include <cstdint>

#include <glm/vec3.hpp>

namespace engine {

// The last few answers of one navigation mesh to "which polygon is nearest this point".
// Every chasing agent asks about the same target each step, and a baked mesh never
// changes: the same question, bit for bit, gets the answer the mesh gave before.
class NearestPolygonMemo {
public:
    struct Answer {
        std::uint64_t polygon = 0;  // 0: none near
        glm::vec3 nearest{0.0f};    // on the polygon; meaningless without one
    };

    // The answer kept for exactly this question, or null.
    const Answer* Find(const glm::vec3& point, const glm::vec3& searchExtents) const;
    void Keep(const glm::vec3& point, const glm::vec3& searchExtents, const Answer& answer);

private:
    struct Entry {
        glm::vec3 point{0.0f};
        glm::vec3 searchExtents{0.0f};
        Answer answer;
        bool used = false;
    };
    // A step asks two questions per target (a close search, then the crowd's own) and
    // little else in between: a few entries are plenty.
    static constexpr std::size_t Size = 8;

    std::array<Entry, Size> _entries{};
    std::size_t _next = 0;
};

}  // namespace engine
