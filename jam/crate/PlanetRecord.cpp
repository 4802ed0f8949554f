/*
 * Dresses a record disc by putting an instrument's cover and gloss textures into two property
 * blocks, one for each material slot of the renderer.
 */
#include "jam/crate/PlanetRecord.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "jam/JamModeObjectBase.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::PlanetRecord)

void PlanetRecord::Init(JamModeObjectBase* jamModeObject) {
    // Fresh blocks drop what an earlier Init set, so a missing texture cannot leave the previous
    // instrument's cover in place.
    _materialPropertyBlockFront = MaterialPropertyBlock();
    _materialPropertyBlockBack = MaterialPropertyBlock();
    if (jamModeObject && jamModeObject->jamRecordCover.get())
        _materialPropertyBlockFront.SetTexture("_BaseMap", jamModeObject->jamRecordCover.get());
    else
        Debug::Log("jam instrument cover not set");
    if (jamModeObject && jamModeObject->jamRecordCoverSpecular.get())
        _materialPropertyBlockBack.SetTexture("_SpecGlossMap", jamModeObject->jamRecordCoverSpecular.get());
    else
        Debug::Log("jam instrument specular cover not set");
    // Slot 0 is the front and slot 1 the back. Without a renderer the blocks are filled but not
    // applied.
    if (Renderer* renderer = thisRenderer.get()) {
        renderer->SetPropertyBlock(_materialPropertyBlockFront, 0);
        renderer->SetPropertyBlock(_materialPropertyBlockBack, 1);
    }
}

}  // namespace Zephyn::JamMode
