#pragma once
// One puzzle icon of a progress row, coloured by the puzzle's stored score.
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn::UI {

class ZephynUIButton;

class UIProgressIcon : public Engine::Behaviour {
    ZE_OBJECT(UIProgressIcon, "Zephyn.UI.UIProgressIcon", Engine::Behaviour)

public:
    Engine::Ref<Engine::Image> image;
    // Can be null.
    Engine::Ref<ZephynUIButton> button;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("image", image);
        v("button", button);
    }

    void Init(const std::string& id);
    // Changes nothing.
    void SetSelected(bool state) { (void)state; }
    const std::string& ThisId() const { return _thisId; }
    Engine::RectTransform* Rectangle() const { return GetComponent<Engine::RectTransform>(); }

private:
    std::string _thisId;
    std::optional<Heddlow::Utilities::Ticker::Tracker> _tracker;
};

}  // namespace Zephyn::UI
