#include "audio/EventFunnel.h"

#include "audio/EffectPlayer.h"
#include "audio/InstrumentObject.h"
#include "audio/MultiSamplePlayer.h"
#include "audio/SamplePlayer.h"
#include "audio/ScalePlayer.h"
#include "audio/SettingsObjectScale.h"
#include "engine/content/TypeRegistry.h"
#include "jam/JamModeObjectBase.h"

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

void EventFunnel::HandleNoteEvent(Recorder::Event event, SettingsObjectBase* settingsObject, bool instant,
                                  AudioMixerGroup* mixerChannel) {
    if (instant) event.step = -1;
    if (!settingsObject) return;
    // The order matters where kinds derive from each other: the first match wins.
    if (auto* instrument = dynamic_cast<InstrumentObject*>(settingsObject)) {
        if (SamplePlayer* p = SamplePlayer::Instance()) p->HandleEvent(event, instrument, mixerChannel);
    } else if (auto* effect = dynamic_cast<JamModeObjectEffect*>(settingsObject)) {
        if (EffectPlayer* p = EffectPlayer::Instance()) p->HandleEvent(event, effect);
    } else if (auto* kit = dynamic_cast<JamModeObjectPercussion*>(settingsObject)) {
        if (MultiSamplePlayer* p = MultiSamplePlayer::Instance()) p->HandleEvent(event, kit, mixerChannel);
    } else if (auto* chromatic = dynamic_cast<JamModeObjectChromatic*>(settingsObject)) {
        if (SamplePlayer* p = SamplePlayer::Instance()) p->HandleEvent(event, chromatic->instrumentObject.get(), mixerChannel);
    } else if (auto* strings = dynamic_cast<JamModeObjectString*>(settingsObject)) {
        if (SamplePlayer* p = SamplePlayer::Instance()) p->HandleEvent(event, strings->instrumentObject.get(), mixerChannel);
    } else if (auto* scale = dynamic_cast<SettingsObjectScale*>(settingsObject)) {
        if (ScalePlayer* p = ScalePlayer::Instance()) p->HandleEvent(event, scale);
    }
}

}  // namespace Zephyn
