/*
 * Picks the wide or the tall jam framing, asking the UI for the orientation on each call.
 */
#include "world/CameraZoomJamMode.h"

#include "ui/UIHandler.h"

namespace Zephyn {

const CameraZoomJamMode::JamCompositionGroup& CameraZoomJamMode::CurrentGroup() const {
    return UI::UIHandler::IsLandScape() ? jamCompositionGroupWide : jamCompositionGroupTall;
}

}  // namespace Zephyn
