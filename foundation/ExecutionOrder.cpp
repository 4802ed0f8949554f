#include "foundation/ExecutionOrder.h"

#include "foundation/utilities/Ticker.h"

namespace Zephyn {

namespace {
// Far above anything an ordinary behaviour uses, so every tween started in a frame's updates is
// placed in that same frame's pass.
constexpr int kTickerOrder = 10000;
}  // namespace

void ApplyExecutionOrder() { Heddlow::Utilities::Ticker::StaticType().executionOrder = kTickerOrder; }

namespace {
const bool applied = (ApplyExecutionOrder(), true);
}  // namespace

}  // namespace Zephyn
