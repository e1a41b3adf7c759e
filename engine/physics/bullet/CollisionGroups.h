#pragma once

namespace engine {

// Broadphase groups and masks. A pair is tested when each side's group is in the other's
// mask. Kinematic and static bodies never meet each other; static triggers only see what
// moves; a trigger on a body also sees static geometry; rays see every body, no trigger.
struct CollisionGroup {
    static constexpr int Dynamic = 1 << 0;
    static constexpr int Kinematic = 1 << 1;
    static constexpr int Static = 1 << 2;
    static constexpr int StaticTrigger = 1 << 3;
    static constexpr int BodyTrigger = 1 << 4;
    static constexpr int Query = 1 << 5;
    static constexpr int All = -1;
    static constexpr int Bodies = Dynamic | Kinematic | Static;

    static constexpr int DynamicMask = All;
    static constexpr int KinematicMask = All & ~(Static | Kinematic);
    static constexpr int StaticMask = All & ~(Static | Kinematic | StaticTrigger);
    static constexpr int StaticTriggerMask = Dynamic | Kinematic;
    static constexpr int BodyTriggerMask = Bodies;
};

}  // namespace engine
