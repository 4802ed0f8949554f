/*
 * Runs a cue by handing play and stop to each event in its list, together with the cue itself and
 * the scene object. The cue's name identifies it, so each cue read from a file is checked against
 * a table of the names met so far.
 */
#include "audio/AudioEventTrigger.h"

#include <unordered_map>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace Zephyn::AudioSystem {

ZE_REGISTER(Zephyn::AudioSystem::AudioBaseEvent)
ZE_REGISTER(Zephyn::AudioSystem::AudioEventTrigger)

namespace {
// The cue files read so far, by name.
std::unordered_map<std::string, Ref<AudioEventTrigger>>& LoadedCues() {
    static std::unordered_map<std::string, Ref<AudioEventTrigger>> cues;
    // The static's initializer runs once, so the hook that empties the table is added a single
    // time, on first use.
    static const bool resetHooked = (Runtime::AddResetHook([] { cues.clear(); }), true);
    (void)resetHooked;
    return cues;
}
}  // namespace

AudioBaseEvent::Holder* AudioBaseEvent::OnPlay(AudioEventTrigger*, GameObject*) { return nullptr; }

std::vector<AudioBaseEvent::Holder*> AudioBaseEvent::OnStop(AudioEventTrigger*, GameObject*) { return {}; }

void AudioEventTrigger::CheckName(const std::string& file) {
    // Indexing adds an empty entry for a new name. Reading the same cue again finds itself and
    // gives no warning.
    Ref<AudioEventTrigger>& seen = LoadedCues()[name()];
    if (AudioEventTrigger* other = seen.get(); other && other != this) {
        Debug::LogWarning("#AudioSystem# " + file + ": another cue is already named \"" + name() +
                          "\"; the two share their sounds");
        return;
    }
    // Reached only for a free name or this same cue; on a clash the first cue keeps the entry.
    seen = this;
}

void AudioEventTrigger::OnPlay(GameObject* object) {
    // Without a manager only the log line is lost; the events are still called.
    const AudioManager* manager = AudioManager::Instance();
    if (manager && manager->LogAudioEvents) Debug::Log("#AudioSystem#AudioTriggerPlay: " + name());
    // A copy: an event may change the list's owner while it runs.
    const std::vector<Ref<AudioBaseEvent>> events = playEvents;
    for (const Ref<AudioBaseEvent>& e : events) {
        if (AudioBaseEvent* live = e.get())
            live->OnPlay(this, object);
        else
            Debug::Log("#AudioSystem#play sound event is null");
    }
}

void AudioEventTrigger::OnStop(GameObject* object) {
    const AudioManager* manager = AudioManager::Instance();
    if (manager && manager->LogAudioEvents) Debug::Log("#AudioSystem#AudioTriggerStop: " + name());
    const std::vector<Ref<AudioBaseEvent>> events = playEvents;
    for (const Ref<AudioBaseEvent>& e : events)
        if (AudioBaseEvent* live = e.get()) live->OnStop(this, object);
}

}  // namespace Zephyn::AudioSystem
