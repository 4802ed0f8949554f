/*
 * Implements a clip whose PCM is either made in code and kept, or decoded from a file on demand
 * and dropped again. FromFile reads only the header and lists the clip, data() decodes when
 * someone asks for the PCM, and UnloadData lets go of it while remembering it weakly. The list of
 * file clips lets UnloadUnusedData reach them on the asset store's request. A source path marks a
 * file clip, and the length, frequency and channel getters choose their figures by it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <memory>
#include <unordered_set>

#include "engine/audio/internal/AudioRuntimeInternal.h"
#include "engine/audio/internal/ClipLoader.h"
#include "engine/content/Assets.h"
#include "engine/core/Debug.h"

namespace Engine {

namespace {
// The live clips over files, which UnloadUnusedData walks. Main thread.
std::unordered_set<AudioClip*>& FileClips() {
    static std::unordered_set<AudioClip*> clips;
    return clips;
}
}  // namespace

AudioClip::AudioClip(AudioClipDataPtr data) : _data(std::move(data)) {
    if (_data) SetName(_data->name());
}

AudioClip::~AudioClip() {
    // Track adds only clips with a source path; one left in the set after its death would be a
    // dangling pointer for UnloadUnusedData.
    if (!_sourcePath.empty()) FileClips().erase(this);
}

std::unique_ptr<AudioClip> AudioClip::FromFile(const std::string& fullPath) {
    // Only the header is read now; a file that does not open is refused here, as a full decode would be.
    auto header = ClipLoader::ReadHeader(fullPath);
    if (!header) return nullptr;
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(header->name));
    clip->_sourcePath = fullPath;
    clip->_frames = header->frames;
    clip->_channels = header->channels;
    clip->_frequency = header->frequency;
    clip->Track();
    return clip;
}

void AudioClip::Track() { FileClips().insert(this); }

const AudioClipDataPtr& AudioClip::data() const {
    if (!_data && !_sourcePath.empty()) {
        // A voice may still hold the PCM, so the weak pointer is tried before the file. When
        // decoding fails _data stays null, and the next call tries the file again.
        _data = _dropped.lock();
        if (!_data) _data = ClipLoader::Load(_sourcePath);
        _dropped.reset();
    }
    return _data;
}

bool AudioClip::UnloadData() {
    // PCM made in code or written to cannot be had from a file again, so it is kept.
    if (_sourcePath.empty() || _written || !_data) return false;
    // The weak pointer has to be taken while _data still owns the PCM.
    _dropped = _data;
    _data.reset();
    return true;
}

void AudioClip::UnloadUnusedData() {
    // Voices that are not sounding hold the PCM too, and dropping the clip's own pointer would
    // free nothing while they do.
    AudioInternal::ReleaseIdleClips();
    for (AudioClip* clip : FileClips()) clip->UnloadData();
}

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                             const std::vector<float>& data) {
    if (lengthSamples <= 0 || frequency <= 0 || (channels != 1 && channels != 2)) {
        Debug::LogError("AudioClip.Create: \"" + name + "\" needs a positive length and frequency and 1 or 2 channels");
        return nullptr;
    }
    auto pcm = std::make_shared<AudioClipData>(name, lengthSamples, channels, frequency);
    // Counts whole frames only: 5 floats in stereo make 2 frames, and with lengthSamples 10 the
    // other 8 stay silent.
    const int64_t frames = std::min<int64_t>(int64_t(data.size()) / channels, lengthSamples);
    if (frames > 0) pcm->SetData(data.data(), frames, 0);
    auto clip = std::make_unique<AudioClip>(AudioClipDataPtr(pcm));
    clip->SetName(std::move(name));
    return static_cast<AudioClip*>(Assets::Adopt(std::move(clip)));
}

float AudioClip::length() const {
    // Uses the header's figures, so asking for the length decodes nothing: 96000 frames at 48000
    // Hz give 2 seconds.
    if (!_sourcePath.empty()) return float(double(_frames) / double(_frequency));
    return _data ? float(_data->length()) : 0.0f;
}
int AudioClip::samples() const { return !_sourcePath.empty() ? int(_frames) : _data ? int(_data->samples()) : 0; }
int AudioClip::frequency() const { return !_sourcePath.empty() ? _frequency : _data ? _data->frequency() : 0; }
int AudioClip::channels() const { return !_sourcePath.empty() ? _channels : _data ? _data->channels() : 0; }

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (!this->data() || offsetSamples < 0) return false;
    if (_shared) {
        Debug::LogWarning("AudioClip.SetData: \"" + name() + "\" is already playing; make a new clip instead");
        return false;
    }
    // The data was made here and nobody else has it yet, so writing it is safe.
    auto* pcm = const_cast<AudioClipData*>(_data.get());
    // Written PCM is no longer what the file holds, so it must stay.
    _written = true;
    return pcm->SetData(data.data(), int64_t(data.size()) / _data->channels(), offsetSamples);
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    // An offset equal to the length passes: nothing is copied and the result is true.
    if (!this->data() || offsetSamples < 0 || offsetSamples > _data->samples()) return false;
    const size_t begin = size_t(offsetSamples) * size_t(_data->channels());
    const size_t total = size_t(_data->samples()) * size_t(_data->channels());
    // Counted in floats, not frames; when the clip ends first, the rest of the caller's vector
    // keeps its old values.
    const size_t count = std::min(data.size(), total - begin);
    std::copy(_data->data() + begin, _data->data() + begin + count, data.begin());
    return true;
}

namespace {
// Clip files are media: the asset store hands them to this loader by extension.
std::unique_ptr<Object> LoadClipFile(const std::string& fullPath, std::string& error) {
    auto clip = AudioClip::FromFile(fullPath);
    if (!clip) error = "not a readable audio file";
    return clip;
}

const bool kClipLoadersRegistered = [] {
    for (const char* extension : {".wav", ".ogg", ".flac"}) Assets::RegisterLoader(extension, LoadClipFile);
    Assets::RegisterUnloader(AudioClip::UnloadUnusedData);
    return true;
}();
}  // namespace

}  // namespace Engine
