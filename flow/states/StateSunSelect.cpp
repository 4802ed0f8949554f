#include "flow/states/StateSunSelect.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn {

void StateSunSelect::OnExitState() {}

void StateSunSelect::OnEnterState() { _playerHasVisited = true; }

void StateSunSelect::OnStateUpdate(float) {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateSunSelect)
