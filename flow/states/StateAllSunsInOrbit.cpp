#include "flow/states/StateAllSunsInOrbit.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateAllSunsInOrbit::OnExitState() {}

void StateAllSunsInOrbit::OnEnterState() {}

void StateAllSunsInOrbit::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateAllSunsInOrbit)
