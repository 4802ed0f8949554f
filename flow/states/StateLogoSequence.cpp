#include "flow/states/StateLogoSequence.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateLogoSequence::OnExitState() {}

void StateLogoSequence::OnEnterState() {}

void StateLogoSequence::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateLogoSequence)
