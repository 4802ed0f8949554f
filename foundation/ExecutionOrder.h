#pragma once
// The game's one table of script execution orders. Lower runs earlier in each update phase; types
// not listed run at 0. The tween scheduler runs after every ordinary behaviour.

namespace Zephyn {

// Applies the table to the types' run-time descriptions. It runs once by itself when the game
// library starts; calling it again changes nothing.
void ApplyExecutionOrder();

}  // namespace Zephyn
