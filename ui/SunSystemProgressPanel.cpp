/*
 * Puts the authored-data-only panel type into the type registry.
 */
#include "ui/SunSystemProgressPanel.h"

#include "engine/content/TypeRegistry.h"

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::SunSystemProgressPanel)

}  // namespace Zephyn::UI
