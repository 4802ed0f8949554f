#pragma once
// The material slots of a planet style, by which cells, paths and pipes ask for their look.

namespace Zephyn {

enum class PlanetMaterialStyleType {
    BlockSurface = 1,
    BlockSide = 10,
    BlockSideAlt = 11,
    PlayHead = 100,
    Path = 110,
    Pipe = 120,
    DustFade = 1000,
    BlockInside = 1005,
};

}  // namespace Zephyn
