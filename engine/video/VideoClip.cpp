/*
 * Works out a movie's length, frame count and the image for a given time, from an image sequence
 * or a single still.
 */
#include "engine/video/VideoClip.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/content/TypeRegistry.h"

namespace Engine {

ZE_REGISTER(VideoClip)

VideoClip* VideoClip::Create(const std::string& name, double lengthSeconds, double rate) {
    auto c = std::make_unique<VideoClip>();
    c->SetName(name);
    c->duration = lengthSeconds;
    c->frameRate = rate;
    // Ownership moves to Assets, so the caller must not delete the returned pointer.
    return static_cast<VideoClip*>(Assets::Adopt(std::move(c)));
}

double VideoClip::length() const {
    if (duration > 0) return duration;
    if (frameRate <= 0) return 0;
    return static_cast<double>(frames.size()) / frameRate;
}

unsigned long VideoClip::frameCount() const {
    if (!frames.empty() && duration <= 0) return static_cast<unsigned long>(frames.size());
    // Rounded, so a product just under a whole number does not lose a frame; 4.5 s at 30 gives
    // 135.
    return static_cast<unsigned long>(std::llround(length() * frameRate));
}

const std::string& VideoClip::FrameAt(double time) const {
    if (frames.empty()) return still;
    double len = length();
    // Spread the images over the length when it was given explicitly.
    double perFrame = len > 0 ? len / static_cast<double>(frames.size()) : 1.0 / frameRate;
    // Four images over 2 s last 0.5 s each, so time 1.2 picks index 2.
    long i = perFrame > 0 ? static_cast<long>(std::floor(std::max(0.0, time) / perFrame)) : 0;
    // A time equal to the length would land one past the end, so the last image is held.
    i = std::clamp(i, 0L, static_cast<long>(frames.size()) - 1);
    return frames[static_cast<size_t>(i)];
}

}  // namespace Engine
