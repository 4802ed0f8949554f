#pragma once
// ContentSizeFitter: sizes its rectangle to the preferred size of the text, image or layout group
// on the same object, in each layout pass (and at once by SetLayout).
#include "engine/core/Behaviour.h"
#include "engine/ui/LayoutController.h"

namespace Engine {

class ContentSizeFitter : public Behaviour, public LayoutController {
    ZE_OBJECT(ContentSizeFitter, "Engine.ContentSizeFitter", Behaviour)

public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("horizontalFit", horizontalFit);
        v("verticalFit", verticalFit);
    }

    void SetLayout() override;
    void OnEnable() override { SetLayout(); }
};

// The preferred size of what is on an object: the largest of its graphics and layout groups.
float PreferredSize(const class GameObject* object, int axis);

}  // namespace Engine
