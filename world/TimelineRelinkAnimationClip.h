#pragma once
// Lets every planet reuse one authored planet-complete timeline: before the sequence plays, a
// run-time copy of the timeline goes to the player with the clips of its animation track pointed
// at this planet's own animation clip. The authored timeline is never changed, and the player
// gets it back when this object goes.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Zephyn {

class TimelineRelinkAnimationClip : public Engine::Behaviour {
    ZE_OBJECT(TimelineRelinkAnimationClip, "Zephyn.TimelineRelinkAnimationClip", Engine::Behaviour)

public:
    // Authored: the timeline player, the shared timeline and this planet's clip.
    Engine::Ref<Engine::PlayableDirector> playableDirector;
    Engine::Ref<Engine::TimelineAsset> timelineAsset;
    Engine::Ref<Engine::AnimationClip> newClip;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("playableDirector", playableDirector);
        v("timelineAsset", timelineAsset);
        v("newClip", newClip);
    }

    // Gives the player a fresh copy of the timeline whose second output track's clips play
    // newClip. A copy made by an earlier call is destroyed first. A timeline without an animation
    // track in that place is warned about and left as copied.
    void Relink();
    // The copy the player holds; null before Relink.
    Engine::TimelineAsset* RuntimeTimelineAsset() const { return _runtimeTimelineAsset.get(); }

    void OnDestroy() override;

private:
    Engine::Ref<Engine::TimelineAsset> _runtimeTimelineAsset;
};

}  // namespace Zephyn
