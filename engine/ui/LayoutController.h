#pragma once
// Components that size or place rectangles in the canvases' layout pass (fitters, layout groups).
// The pass runs them children first, so a parent sees its children's final sizes.
namespace Engine {

class LayoutController {
public:
    virtual ~LayoutController() = default;
    virtual void SetLayout() = 0;
};

}  // namespace Engine
