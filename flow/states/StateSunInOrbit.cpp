/*
 * Registers a state whose enter, update and exit hooks do nothing.
 */
#include "flow/states/StateSunInOrbit.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateSunInOrbit::OnExitState() {}

void StateSunInOrbit::OnEnterState() {}

void StateSunInOrbit::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunInOrbit)
