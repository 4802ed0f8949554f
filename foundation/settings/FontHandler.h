#pragma once
// Font sizes per paragraph style for the player's text-size setting. Texts ask GetFontSize and
// listen to onTextSizeUpdate to follow a change.
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Zephyn {

class FontHandler : public Engine::Behaviour {
    ZE_OBJECT(FontHandler, "Zephyn.FontHandler", Engine::Behaviour)

public:
    enum class FontSizePresets : int { Normal = 0, Big = 1 };
    enum class FontParagraphStyles : int { Header = 0, Button = 1, NormalText = 2 };

    FontSizePresets currentFontSizePreset = FontSizePresets::Normal;
    Engine::Event<> onTextSizeUpdate;

    // The registered handler; when none is, the first in the loaded scenes, which then registers.
    // Can be null.
    static FontHandler* Instance();

    // Throws ArgumentOutOfRangeException for a preset other than Normal and Big.
    int GetFontSize(FontParagraphStyles style) const;
    void SetFontSizePreset(FontSizePresets preset);

    // Registers and takes the preset from the settings store.
    void Awake() override;
};

}  // namespace Zephyn
