#pragma once
// The score of one puzzle's solution. It lives apart from the progress record so that the solution
// record can carry it without including the whole progress store; GameProgressSave names it as
// GameProgressSave::PuzzleCompletionStates.
#include <cstdint>

namespace Zephyn {

enum class PuzzleCompletionStates : int32_t { None = 0, Silver = 1, Gold = 2, Bronze = 10 };

}  // namespace Zephyn
