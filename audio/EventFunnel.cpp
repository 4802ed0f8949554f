#include "audio/EventFunnel.h"

#include "audio/EffectPlayer.h"
#include "audio/InstrumentObject.h"
#include "audio/MultiSamplePlayer.h"
#include "audio/SamplePlayer.h"
#include "audio/ScalePlayer.h"
#include "audio/SettingsObjectScale.h"
#include "engine/content/TypeRegistry.h"
#include "jam/JamModeObjectKinds.h"

using namespace Engine;
using namespace Zephyn::AudioSystem;
using namespace Zephyn::JamMode;

namespace Zephyn {

ZE_REGISTER(Zephyn::EventFunnel)

namespace {
Ref<EventFunnel> gInstance;
}  // namespace

EventFunnel* EventFunnel::Instance() { return gInstance.get(); }

void EventFunnel::Awake() { gInstance = this; }

void EventFunnel::OnDestroy() {
    if (gInstance.raw() == this) gInstance = nullptr;
}

void EventFunnel::HandleNoteEvent(const Recorder::Event& event, SettingsObjectBase* settingsObject, bool instant,
                                  AudioMixerGroup* mixerChannel) {
    if (!instant || event.step == -1) {
        Route(event, settingsObject, mixerChannel);
        return;
    }
    // A note allocates nothing on its way: the copy goes into lists kept from the last instant
    // event. Only a handler that routes again while this one runs needs a copy of its own.
    if (_instantInUse) {
        Recorder::Event copy = event;
        copy.step = -1;
        Route(copy, settingsObject, mixerChannel);
        return;
    }
    _instantInUse = true;
    _instant = event;
    _instant.step = -1;
    Route(_instant, settingsObject, mixerChannel);
    _instantInUse = false;
}

void EventFunnel::Route(const Recorder::Event& event, SettingsObjectBase* settingsObject, AudioMixerGroup* mixerChannel) {
    if (!settingsObject) return;
    // The order matters where kinds derive from each other: the first match wins.
    if (auto* instrument = dynamic_cast<InstrumentObject*>(settingsObject)) {
        if (SamplePlayer* p = SamplePlayer::Instance()) p->HandleEvent(event, instrument, mixerChannel);
    } else if (auto* effect = AsEffect(settingsObject)) {
        if (EffectPlayer* p = EffectPlayer::Instance()) p->HandleEvent(event, effect);
    } else if (auto* kit = AsPercussion(settingsObject)) {
        if (MultiSamplePlayer* p = MultiSamplePlayer::Instance()) p->HandleEvent(event, kit, mixerChannel);
    } else if (auto* keys = AsChromatic(settingsObject)) {
        if (SamplePlayer* p = SamplePlayer::Instance()) p->HandleEvent(event, InstrumentOf(*keys), mixerChannel);
    } else if (auto* strings = AsString(settingsObject)) {
        if (SamplePlayer* p = SamplePlayer::Instance()) p->HandleEvent(event, InstrumentOf(*strings), mixerChannel);
    } else if (auto* scale = dynamic_cast<SettingsObjectScale*>(settingsObject)) {
        if (ScalePlayer* p = ScalePlayer::Instance()) p->HandleEvent(event, scale);
    }
}

}  // namespace Zephyn
