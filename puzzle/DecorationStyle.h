#pragma once
// The decoration sets of the cells; a planet style picks one.

namespace Zephyn {

enum class DecorationStyle { Default = 1, Ethio = 10, Gamalan = 20, Electro = 30 };

}  // namespace Zephyn
