#include "flow/states/StateSunInfo.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateSunInfo::OnExitState() {}

void StateSunInfo::OnEnterState() {}

void StateSunInfo::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunInfo)
