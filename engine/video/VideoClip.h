#pragma once
// VideoClip: a movie as a sequence of frames at a frame rate. The frames are images under content
// (an image sequence), or one still shown for the clip's whole length; the window back end shows
// them, headless only the timing counts.
#include <string>
#include <vector>

#include "engine/content/ScriptableObject.h"

namespace Engine {

// {"type": "Engine.VideoClip", "frameRate": 30, "frames": ["video/logo/0001.png", ...]}
// or {"type": "Engine.VideoClip", "still": "video/title.png", "duration": 4.5}
class VideoClip : public ScriptableObject {
    ZE_OBJECT(VideoClip, "Engine.VideoClip", ScriptableObject)

public:
    double frameRate = 30;
    std::vector<std::string> frames;
    std::string still;
    // Seconds; when 0 the length is the frames' count over the frame rate.
    double duration = 0;
    int width = 0;
    int height = 0;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("frameRate", frameRate);
        v("frames", frames);
        v("still", still);
        v("duration", duration);
        v("width", width);
        v("height", height);
    }

    static VideoClip* Create(const std::string& name, double lengthSeconds, double frameRate = 30);
    // Seconds.
    double length() const;
    unsigned long frameCount() const;
    // The image shown at time (clamped to the clip); empty when the clip has no images.
    const std::string& FrameAt(double time) const;
};

}  // namespace Engine
