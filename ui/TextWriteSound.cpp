/*
 * Ties the typing component's events to sounds. Start subscribes three handlers and OnDestroy
 * removes the same three, so both need the component on this object.
 */
#include "ui/TextWriteSound.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/TextTyper.h"

ZE_REGISTER(TextWriteSound)

void TextWriteSound::Start() {
    Engine::TextTyper* typer = GetComponent<Engine::TextTyper>();
    if (!typer) return;
    typer->onTypeStarted.Add(this, &TextWriteSound::WriteStart);
    typer->onTextShowed.Add(this, &TextWriteSound::WriteEnd);
    typer->onCharacterVisible.Add(this, &TextWriteSound::OnCharacter);
}

void TextWriteSound::OnDestroy() {
    Engine::TextTyper* typer = GetComponent<Engine::TextTyper>();
    if (!typer) return;
    typer->onTypeStarted.Remove(this, &TextWriteSound::WriteStart);
    typer->onTextShowed.Remove(this, &TextWriteSound::WriteEnd);
    typer->onCharacterVisible.Remove(this, &TextWriteSound::OnCharacter);
}

void TextWriteSound::WriteStart() {
    if (Zephyn::AudioSystem::AudioEventTrigger* loop = writeEvent.get()) loop->OnPlay(gameObject());
}

void TextWriteSound::WriteEnd() {
    if (Zephyn::AudioSystem::AudioEventTrigger* loop = writeEvent.get()) loop->OnStop(gameObject());
}

void TextWriteSound::OnCharacter(char) {
    const float now = Engine::Time::time();
    // With a delay of 0.07 and letters at 0, 0.03, 0.06 and 0.09 s, ticks sound at 0 and 0.09. A
    // gap of exactly the delay is still too short. The far negative start value lets the first
    // letter through.
    if (now - _latestTimePlayed <= minSoundDelay) return;
    if (Zephyn::AudioSystem::AudioEventTrigger* tick = characterEvent.get()) tick->OnPlay(gameObject());
    _latestTimePlayed = now;
}
