#pragma once
// A marker component of the level tools; nothing reads it.
#include "puzzle/blocks/BlockModifierBase.h"

namespace Zephyn::Blocks {

class BlockModifierNote : public BlockModifierBase {
    ZE_OBJECT(BlockModifierNote, "Zephyn.Blocks.BlockModifierNote", BlockModifierBase)
};

}  // namespace Zephyn::Blocks
