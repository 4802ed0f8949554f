#include "foundation/ExecutionOrder.h"

namespace Zephyn {

void ApplyExecutionOrder() {}

namespace {
const bool applied = (ApplyExecutionOrder(), true);
}  // namespace

}  // namespace Zephyn
