#pragma once
// TextTyper: types the Text on its object in letter by letter, through the text's
// maxVisibleCharacters, and raises an event as typing starts, for each character shown and when
// the whole text is showing. Markup and inline sprites count as the Text counts them.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"

namespace Engine {

class Text;

class TextTyper : public Behaviour {
    ZE_OBJECT(TextTyper, "Engine.TextTyper", Behaviour)

public:
    // Characters per second of scaled time; 0 or less shows the text at once.
    float charactersPerSecond = 40.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("charactersPerSecond", charactersPerSecond);
    }

    Event<> onTypeStarted;
    // The character just shown (its first byte; U+FFFC's for a sprite).
    Event<char> onCharacterVisible;
    Event<> onTextShowed;

    // Sets the text on the Text of this object, hidden, and starts typing it.
    void ShowText(const std::string& text);
    // Shows the rest at once; onTextShowed follows when typing was under way.
    void SkipTypewriter();
    bool IsTyping() const { return _typing; }

    void Update() override;

private:
    Text* Target() const;
    void Reveal(int count);

    bool _typing = false;
    int _shown = 0;
    float _elapsed = 0.0f;
};

}  // namespace Engine
