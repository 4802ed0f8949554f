#pragma once

namespace Zephyn::UI {

// What an entry of the settings menu does; also the page an entry opens.
enum class SectionType : int { Graphics = 0, Audio = 1, Other = 2, Back = 3, Quit = 4, Credits = 5 };

}  // namespace Zephyn::UI
