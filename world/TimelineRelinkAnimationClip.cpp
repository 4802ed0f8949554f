/*
 * Puts one replacement clip into a private copy of an authored timeline, so the authored asset
 * keeps its own clips. Relink makes the copy, hands it to the director and rewrites the clips on
 * the animation track; OnDestroy gives the authored asset back and destroys the copy.
 */
#include "world/TimelineRelinkAnimationClip.h"

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"

namespace Zephyn {

ZE_REGISTER(Zephyn::TimelineRelinkAnimationClip)

namespace {
// The sequence's camera and planet moves sit on the track after the first.
constexpr int kAnimationTrack = 1;
}  // namespace

void TimelineRelinkAnimationClip::Relink() {
    // A sequence that starts again must not leave the earlier copy behind.
    if (Engine::TimelineAsset* old = _runtimeTimelineAsset.get()) Engine::Object::Destroy(old);
    _runtimeTimelineAsset.Reset();
    Engine::TimelineAsset* authored = timelineAsset.get();
    if (!authored) {
        Engine::Debug::LogWarning("couldn't find animation track");
        return;
    }
    Engine::TimelineAsset* copy = Engine::Instantiate(authored);
    _runtimeTimelineAsset = copy;
    // The director receives the copy before the track is checked, so it holds the copy even when
    // no animation track is found.
    if (Engine::PlayableDirector* director = playableDirector.get()) director->SetPlayableAsset(copy);
    Engine::TrackAsset* track = copy->GetOutputTrack(kAnimationTrack);
    if (!track || !track->isAnimationTrack()) {
        Engine::Debug::LogWarning("couldn't find animation track");
        return;
    }
    const Engine::AnimationClip* clip = newClip.get();
    const std::string clipName = clip ? clip->name() : std::string();
    for (Engine::TimelineClip& timelineClip : track->clips) {
        timelineClip.animationClip = newClip;
        Engine::Debug::Log("setting clip " + timelineClip.displayName + " to " + clipName);
    }
}

void TimelineRelinkAnimationClip::OnDestroy() {
    // The director must let go of the copy before it is destroyed.
    if (Engine::PlayableDirector* director = playableDirector.get()) director->SetPlayableAsset(timelineAsset.get());
    if (Engine::TimelineAsset* copy = _runtimeTimelineAsset.get()) Engine::Object::Destroy(copy);
    _runtimeTimelineAsset.Reset();
}

}  // namespace Zephyn
