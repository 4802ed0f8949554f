#pragma once
// AudioClip: the asset form of a clip. Files load through the asset store by content path
// (".wav", ".ogg", ".flac"); clips made in code come from Create. The PCM itself is shared with the
// mixer, which may still be reading it after the asset is gone. A clip from a file decodes its PCM
// the first time it is played and may drop it again while nothing plays it, since the file can
// always give it back: the game loads every system's samples, and holds only those it still uses.
#include <cstdint>
#include <memory>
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
    // A clip over a file, decoded on first use; null (logged) when the file cannot be read.
    static std::unique_ptr<AudioClip> FromFile(const std::string& fullPath);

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

    // The PCM the mixer plays, decoding a file clip's on first use; null for an empty clip or a file
    // that no longer decodes. Main thread.
    const AudioClipDataPtr& data() const;
    // Marks the data as handed to the mixer; later SetData calls are refused.
    void MarkShared() const { _shared = true; }

    // Whether the PCM is in memory now (held by the clip or by a voice still playing it).
    bool IsDataLoaded() const { return _data != nullptr || !_dropped.expired(); }
    // Lets go of a file clip's PCM unless it was written to; true when it did. The PCM leaves memory
    // once no voice or one-shot holds it either; until then data() hands back the same PCM, so a
    // clip is never decoded twice over, and after that data() decodes the file again.
    bool UnloadData();
    // UnloadData for every file clip that is alive, after the mixer has let go of the clips of the
    // voices that are not sounding (the asset store's UnloadUnusedAssets).
    static void UnloadUnusedData();

    ~AudioClip() override;

private:
    void Track();

    mutable AudioClipDataPtr _data;
    // The PCM let go of by UnloadData, while a voice may still hold it.
    mutable std::weak_ptr<const AudioClipData> _dropped;
    mutable bool _shared = false;
    // Set for a clip over a file: where to decode from, and the header's figures until then.
    std::string _sourcePath;
    int64_t _frames = 0;
    int _channels = 0;
    int _frequency = 0;
    bool _written = false;
};

}  // namespace Engine
