#include "jam/states/StateRecordCrate.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateRecordCrate::OnExitState() {}

void StateRecordCrate::OnEnterState() {}

void StateRecordCrate::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateRecordCrate)
