/*
 * Stores two flags and reads them back; setting one has no other effect here. They share one
 * static object, which the runtime's reset hook returns to its defaults of true.
 */
#include "engine/render/Physics.h"

#include "engine/core/Runtime.h"

namespace Engine {
namespace {
struct Switches {
    bool autoSyncTransforms = true;
    bool autoSimulation = true;
};
Switches& S() {
    static Switches s;
    return s;
}
const int kResetHook = Runtime::AddResetHook([] { S() = Switches{}; });
}  // namespace

bool Physics::autoSyncTransforms() { return S().autoSyncTransforms; }
void Physics::SetAutoSyncTransforms(bool sync) { S().autoSyncTransforms = sync; }
bool Physics::autoSimulation() { return S().autoSimulation; }
void Physics::SetAutoSimulation(bool simulate) { S().autoSimulation = simulate; }

}  // namespace Engine
