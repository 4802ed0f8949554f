/*
 * Reveals a label by raising its visible character limit as scaled time passes. ShowText resets
 * the counters, Update turns elapsed time into a number of characters due, and Reveal steps up to
 * that number. Typing ends in Reveal or in SkipTypewriter.
 */
#include "engine/ui/TextTyper.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace Engine {

ZE_REGISTER(Engine::TextTyper)

Text* TextTyper::Target() const { return GetComponent<Text>(); }

void TextTyper::ShowText(const std::string& text) {
    Text* target = Target();
    if (!target) return;
    target->SetText(text);
    target->maxVisibleCharacters = 0;
    _shown = 0;
    _elapsed = 0.0f;
    _typing = true;
    onTypeStarted.Invoke();
    // Comes after the start event, so listeners hear started before finished even when nothing is
    // typed out.
    if (!(charactersPerSecond > 0.0f)) SkipTypewriter();
}

void TextTyper::Reveal(int count) {
    Text* target = Target();
    if (!target) return;
    const int total = target->characterCount();
    count = std::min(count, total);
    // Steps one at a time so a slow frame skips no event: 0.1 s at 40 per second raises four.
    while (_shown < count) {
        ++_shown;
        target->maxVisibleCharacters = _shown;
        const std::string visible = target->visibleText();
        onCharacterVisible.Invoke(visible.empty() ? '\0' : visible.back());
        if (!_typing) return;  // a handler stopped or restarted the typing
    }
    if (_shown >= total) {
        // Cleared before the event, so a handler can start the next text with ShowText.
        _typing = false;
        target->maxVisibleCharacters = total;
        onTextShowed.Invoke();
    }
}

void TextTyper::SkipTypewriter() {
    if (!_typing) return;
    Text* target = Target();
    if (!target) return;
    const int total = target->characterCount();
    _shown = total;
    target->maxVisibleCharacters = total;
    _typing = false;
    onTextShowed.Invoke();
}

void TextTyper::Update() {
    if (!_typing) return;
    _elapsed += Time::deltaTime();
    const double due = std::floor(double(_elapsed) * double(charactersPerSecond));
    // Bounded by the text's length before the cast.
    const Text* target = Target();
    const int total = target ? target->characterCount() : 0;
    // An empty text has a total of 0 and finishes at the first update.
    Reveal(int(std::min(due, double(total))));
}

}  // namespace Engine
