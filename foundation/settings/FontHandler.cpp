/*
 * Answers the font size for a paragraph style from the preset held in one shared handler. Awake
 * makes its handler the shared one and reads the stored preset; without a registered handler,
 * Instance searches the scenes and keeps what it finds. A later change goes through
 * SetFontSizePreset, whose event tells listeners to ask for their size again.
 */
#include "foundation/settings/FontHandler.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Ref.h"
#include "foundation/settings/GameSettingsHandler.h"

namespace Zephyn {

namespace {
Engine::Ref<FontHandler> s_instance;
}  // namespace

FontHandler* FontHandler::Instance() {
    if (FontHandler* live = s_instance.get()) return live;
    FontHandler* found = FindObjectOfType<FontHandler>();
    if (found) s_instance = found;
    return found;
}

int FontHandler::GetFontSize(FontParagraphStyles style) const {
    switch (currentFontSizePreset) {
        case FontSizePresets::Normal:
            switch (style) {
                case FontParagraphStyles::Header: return 36;
                case FontParagraphStyles::Button: return 28;
                case FontParagraphStyles::NormalText: return 24;
                default: return 20;
            }
        case FontSizePresets::Big:
            switch (style) {
                case FontParagraphStyles::Header: return 40;
                case FontParagraphStyles::Button: return 36;
                case FontParagraphStyles::NormalText: return 26;
                default: return 30;
            }
    }
    throw Engine::ArgumentOutOfRangeException("currentFontSizePreset");
}

void FontHandler::SetFontSizePreset(FontSizePresets preset) {
    currentFontSizePreset = preset;
    // Raised after the field is set, so a listener that calls GetFontSize reads the new size. The
    // choice is not stored here.
    onTextSizeUpdate.Invoke();
}

void FontHandler::Awake() {
    s_instance = this;
    GameSettingsHandler* settings = GameSettingsHandler::Instance();
    // Without a settings store the index is 0, which is Normal.
    const int stored = settings ? settings->GameSettings().fontSizeIndex : 0;
    // A stored preset this build does not know reads as the normal size.
    currentFontSizePreset = stored == static_cast<int>(FontSizePresets::Big) ? FontSizePresets::Big
                                                                            : FontSizePresets::Normal;
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::FontHandler)
