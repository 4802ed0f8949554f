#include "flow/states/StateGameIntro.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateGameIntro::OnExitState() {}

void StateGameIntro::OnEnterState() {}

void StateGameIntro::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateGameIntro)
