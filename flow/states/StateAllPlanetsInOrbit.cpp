#include "flow/states/StateAllPlanetsInOrbit.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateAllPlanetsInOrbit::OnExitState() {}

void StateAllPlanetsInOrbit::OnEnterState() {}

void StateAllPlanetsInOrbit::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateAllPlanetsInOrbit)
