#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <memory>

#include "engine/audio/internal/ClipLoader.h"
#include "engine/content/Assets.h"
#include "engine/core/Debug.h"

namespace Engine {

AudioClip::AudioClip(AudioClipDataPtr data) : _data(std::move(data)) {
    if (_data) SetName(_data->name());
}

AudioClip* AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency,
                             const std::vector<float>& data) {
    if (lengthSamples <= 0 || frequency <= 0 || (channels != 1 && channels != 2)) {
        Debug::LogError("AudioClip.Create: \"" + name + "\" needs a positive length and frequency and 1 or 2 channels");
        return nullptr;
    }
    auto pcm = std::make_shared<AudioClipData>(name, lengthSamples, channels, frequency);
    const int64_t frames = std::min<int64_t>(int64_t(data.size()) / channels, lengthSamples);
    if (frames > 0) pcm->SetData(data.data(), frames, 0);
    auto clip = std::make_unique<AudioClip>(AudioClipDataPtr(pcm));
    clip->SetName(std::move(name));
    return static_cast<AudioClip*>(Assets::Adopt(std::move(clip)));
}

float AudioClip::length() const { return _data ? float(_data->length()) : 0.0f; }
int AudioClip::samples() const { return _data ? int(_data->samples()) : 0; }
int AudioClip::frequency() const { return _data ? _data->frequency() : 0; }
int AudioClip::channels() const { return _data ? _data->channels() : 0; }

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    if (!_data || offsetSamples < 0) return false;
    if (_shared) {
        Debug::LogWarning("AudioClip.SetData: \"" + name() + "\" is already playing; make a new clip instead");
        return false;
    }
    // The data was made here and nobody else has it yet, so writing it is safe.
    auto* pcm = const_cast<AudioClipData*>(_data.get());
    return pcm->SetData(data.data(), int64_t(data.size()) / _data->channels(), offsetSamples);
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    if (!_data || offsetSamples < 0 || offsetSamples > _data->samples()) return false;
    const size_t begin = size_t(offsetSamples) * size_t(_data->channels());
    const size_t total = size_t(_data->samples()) * size_t(_data->channels());
    const size_t count = std::min(data.size(), total - begin);
    std::copy(_data->data() + begin, _data->data() + begin + count, data.begin());
    return true;
}

namespace {
// Clip files are media: the asset store hands them to this loader by extension.
std::unique_ptr<Object> LoadClipFile(const std::string& fullPath, std::string& error) {
    auto pcm = ClipLoader::Load(fullPath);
    if (!pcm) {
        error = "not a readable audio file";
        return nullptr;
    }
    return std::make_unique<AudioClip>(AudioClipDataPtr(pcm));
}

const bool kClipLoadersRegistered = [] {
    for (const char* extension : {".wav", ".ogg", ".flac"}) Assets::RegisterLoader(extension, LoadClipFile);
    return true;
}();
}  // namespace

}  // namespace Engine
