#pragma once
// The physics switches of the platform. There is no physics simulation here (colliders only
// measure), but the game sets these at start-up and expects to read back what it set.
namespace Engine {

class Physics {
public:
    // Whether transform changes are pushed to the physics world at once; default true.
    static bool autoSyncTransforms();
    static void SetAutoSyncTransforms(bool sync);
    // Whether the physics world steps by itself every fixed update; default true.
    static bool autoSimulation();
    static void SetAutoSimulation(bool simulate);
};

}  // namespace Engine
