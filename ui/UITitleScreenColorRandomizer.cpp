/*
 * Deals out colour pairs like a shuffled deck. Start copies the authored pairs into a working list
 * and shuffles only the copy, so the authored order stays as it was. Randomize walks that list by
 * index, and before Start has run it finds the list empty and only logs.
 */
#include "ui/UITitleScreenColorRandomizer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "foundation/utilities/Math.h"

ZE_REGISTER(UITitleScreenColorRandomizer)

void UITitleScreenColorRandomizer::Start() {
    _colorPairList = colorPairs;
    Heddlow::Utilities::Math::Shuffle(_colorPairList);
}

void UITitleScreenColorRandomizer::Randomize() {
    // The working list is empty without authored pairs; indexing it would read past its end.
    if (_colorPairList.empty()) {
        Engine::Debug::LogWarning("UITitleScreenColorRandomizer: no colour pairs to choose from");
        return;
    }
    ++_currentColorPairIndex;
    // With three pairs the first two calls after Start take entries 1 and 2; the third reaches 3,
    // reshuffles and takes entry 0. Both sizes are checked because colorPairs is public and may
    // change after the copy.
    if (_currentColorPairIndex > int(colorPairs.size()) - 1 || _currentColorPairIndex >= int(_colorPairList.size())) {
        _currentColorPairIndex = 0;
        Heddlow::Utilities::Math::Shuffle(_colorPairList);
    }
    const ColorPair& pair = _colorPairList[size_t(_currentColorPairIndex)];
    for (const auto& ref : letterRenderers)
        if (Engine::Image* letter = ref.get()) letter->color = pair.letterColor;
    if (Engine::Image* background = backgroundRenderer.get()) background->color = pair.backgroundColor;
}
