#pragma once
// AudioClip: the asset form of a clip. Files load through the asset store by content path
// (".wav", ".ogg", ".flac"); clips made in code come from Create. The PCM itself is shared with the
// mixer, which may still be reading it after the asset is gone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClipData.h"
#include "engine/core/Object.h"

namespace Engine {

class AudioClip : public Object {
    ZE_OBJECT(AudioClip, "Engine.AudioClip", Object)

public:
    AudioClip() = default;
    explicit AudioClip(AudioClipDataPtr data);

    // A clip of lengthSamples frames made in code, owned by the asset store. data holds interleaved
    // frames; shorter data leaves the rest silent, longer data is cut. Null (logged) when channels is
    // not 1 or 2, or the length or frequency is not positive.
    static AudioClip* Create(std::string name, int lengthSamples, int channels, int frequency,
                             const std::vector<float>& data = {});

    // Length in seconds.
    float length() const;
    // Length in frames at the clip's own frequency.
    int samples() const;
    int frequency() const;
    int channels() const;

    // Writes interleaved frames from offsetSamples on. Only before the clip is first played: the
    // mixer may read the data from then on. False when the frames do not fit or it is too late.
    bool SetData(const std::vector<float>& data, int offsetSamples);
    // Copies interleaved frames from offsetSamples into data (as many as it holds); false when out of range.
    bool GetData(std::vector<float>& data, int offsetSamples) const;

    // The PCM the mixer plays; null for an empty clip.
    const AudioClipDataPtr& data() const { return _data; }
    // Marks the data as handed to the mixer; later SetData calls are refused.
    void MarkShared() const { _shared = true; }

private:
    AudioClipDataPtr _data;
    mutable bool _shared = false;
};

}  // namespace Engine
