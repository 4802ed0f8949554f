#include "flow/states/StateSunLocked.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateSunLocked::OnExitState() {}

void StateSunLocked::OnEnterState() {}

void StateSunLocked::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunLocked)
