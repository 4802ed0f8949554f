/*
 * Searches an object's layout elements for an enabled one that opts out; one is enough, whatever
 * the others say.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"

namespace Engine {

ZE_REGISTER(LayoutElement)

bool LayoutElement::IgnoresLayout(const GameObject* object) {
    if (!object) return false;
    for (LayoutElement* element : object->GetComponents<LayoutElement>())
        if (element->enabled() && element->ignoreLayout) return true;
    return false;
}

}  // namespace Engine
