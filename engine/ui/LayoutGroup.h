#pragma once
// Layout groups: place the active children of an object in a column or a row, from the top-left
// corner inside the padding, with spacing between them. Children keep their own sizes (a child
// with a fitter has been sized by it first); with childControlWidth/Height a child takes its
// preferred size on that axis instead. A child whose layout element ignores layout is left where
// it is and takes no room.
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutController.h"

namespace Engine {

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    template <class V>
    void Reflect(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
};

class LayoutGroup : public Behaviour, public LayoutController {
    ZE_OBJECT(LayoutGroup, "Engine.LayoutGroup", Behaviour)

public:
    RectOffset padding;
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("padding", padding);
        v("spacing", spacing);
        v("childControlWidth", childControlWidth);
        v("childControlHeight", childControlHeight);
    }

    void SetLayout() override;
    float preferredWidth() const;
    float preferredHeight() const;

protected:
    // 0: a row (horizontal), 1: a column (vertical).
    virtual int axis() const { return 1; }
};

class VerticalLayoutGroup : public LayoutGroup {
    ZE_OBJECT(VerticalLayoutGroup, "Engine.VerticalLayoutGroup", LayoutGroup)

protected:
    int axis() const override { return 1; }
};

class HorizontalLayoutGroup : public LayoutGroup {
    ZE_OBJECT(HorizontalLayoutGroup, "Engine.HorizontalLayoutGroup", LayoutGroup)

protected:
    int axis() const override { return 0; }
};

}  // namespace Engine
