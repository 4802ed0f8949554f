/*
 * Builds timelines in code, looks up their tracks and works out their length; tracks are stored by
 * value, so the pointers and references handed out point into that vector.
 */
#include "engine/anim/TimelineAsset.h"

#include <algorithm>
#include <memory>

#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(TimelineAsset)

TimelineAsset* TimelineAsset::Create(const std::string& name) {
    auto t = std::make_unique<TimelineAsset>();
    t->SetName(name);
    return static_cast<TimelineAsset*>(Assets::Adopt(std::move(t)));
}

double TimelineAsset::duration() const {
    // A positive fixed length wins even over longer content. Otherwise the latest clip end or
    // marker counts, muted tracks included: clips ending at 3 and a marker at 4 give 4.
    if (fixedDuration > 0) return fixedDuration;
    double end = 0;
    for (auto& track : tracks) {
        for (auto& c : track.clips) end = std::max(end, c.end());
        for (auto& m : track.markers) end = std::max(end, m.time);
    }
    return end;
}

std::vector<TrackAsset*> TimelineAsset::GetOutputTracks() {
    std::vector<TrackAsset*> out;
    for (auto& t : tracks) out.push_back(&t);
    return out;
}

TrackAsset* TimelineAsset::GetOutputTrack(int index) {
    if (index < 0 || index >= static_cast<int>(tracks.size())) return nullptr;
    return &tracks[static_cast<size_t>(index)];
}

TrackAsset* TimelineAsset::FindTrack(const std::string& trackName) {
    for (auto& t : tracks)
        if (t.name == trackName) return &t;
    return nullptr;
}

// The returned reference holds only until the track list next grows, so fill the track before
// adding another.
TrackAsset& TimelineAsset::AddTrack(const std::string& trackName, TrackType type) {
    TrackAsset t;
    t.name = trackName;
    t.type = type;
    tracks.push_back(std::move(t));
    return tracks.back();
}

}  // namespace Engine
