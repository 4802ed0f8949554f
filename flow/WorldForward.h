#pragma once
// The world types the root object refers to, declared only: their own folders define them, and the
// root's header must not pull in the whole world.

namespace Zephyn {

class Planet;
class SunSystem;
class PuzzleController;
class GalaxyObject;

}  // namespace Zephyn
