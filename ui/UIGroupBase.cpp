#include "ui/UIGroupBase.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::UI::UIGroupBase)
