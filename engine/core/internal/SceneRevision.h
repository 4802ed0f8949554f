#pragma once
// Counts of the changes that can alter what the scene shows and where. The structure count moves
// when a component is enabled, disabled, added or destroyed, or an object moves to another parent
// or among its siblings; the whole count moves with it and also with a move of a transform that
// asked to be watched (Transform::WatchPose) and a change of a UI rectangle. A cache of results
// worked out from the scene (the UI's hit lists, the layout pass's controllers) keeps the count it
// was made at and holds only while the count stands; what the counts cannot see (plain fields) the
// cache checks itself. Main thread only.
#include <cstdint>

namespace Engine::SceneRevision {

inline std::uint64_t structureCount = 0;
inline std::uint64_t wholeCount = 0;

inline void BumpStructure() {
    ++structureCount;
    ++wholeCount;
}
inline void BumpPose() { ++wholeCount; }
inline std::uint64_t Structure() { return structureCount; }
inline std::uint64_t Current() { return wholeCount; }

}  // namespace Engine::SceneRevision
