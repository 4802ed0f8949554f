#include "flow/states/StateSettings.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateSettings::OnExitState() {}

void StateSettings::OnEnterState() {}

void StateSettings::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSettings)
