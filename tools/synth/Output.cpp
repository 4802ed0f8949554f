/*
 * Writes sample buffers and JSON values as files under _root and remembers their content paths and
 * total size. Both writers get their folder from Prepare and reach Record only after their own
 * checks pass. Finish belongs after the last writer has ended, as it sorts and reads _files
 * without the lock.
 */
#include "Output.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <stdexcept>

namespace Synth {

std::filesystem::path Output::Prepare(const std::string& contentPath) {
    const std::filesystem::path full = _root / contentPath;
    std::error_code ec;
    std::filesystem::create_directories(full.parent_path(), ec);
    // Jobs on other threads make the same folders; one made meanwhile is as good.
    if (ec && !std::filesystem::is_directory(full.parent_path())) throw std::runtime_error(full.parent_path().string() + ": cannot create the folder: " + ec.message());
    return full;
}

// The lock covers only the list and the total. Files are written outside it, so jobs running
// together need different content paths.
void Output::Record(const std::string& contentPath, uint64_t bytes) {
    std::lock_guard lock(_mutex);
    _files.push_back(contentPath);
    _bytes += bytes;
}

void Output::WriteWav(const std::string& contentPath, const std::vector<double>& samples, int rate) {
    const std::filesystem::path full = Prepare(contentPath);
    std::vector<short> pcm(samples.size());
    // Clamping first keeps the product within -32767..32767, which fits a short: 1.5 becomes 32767
    // and 0.25 becomes 8192.
    for (size_t i = 0; i < samples.size(); ++i) pcm[i] = short(std::lrint(std::clamp(samples[i], -1.0, 1.0) * 32767.0));

    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(full.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error(full.string() + ": cannot be written: " + sf_strerror(nullptr));
    const sf_count_t written = sf_writef_short(file, pcm.data(), sf_count_t(pcm.size()));
    // Closed before either result is tested, so a short write releases the handle too.
    const int closed = sf_close(file);
    if (written != sf_count_t(pcm.size()) || closed != 0) throw std::runtime_error(full.string() + ": writing failed");
    Record(contentPath, std::filesystem::file_size(full));
}

void Output::WriteJson(const std::string& contentPath, const nlohmann::ordered_json& value) {
    const std::filesystem::path full = Prepare(contentPath);
    const std::string text = value.dump(2) + "\n";
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error(full.string() + ": cannot be written");
    Record(contentPath, text.size());
}

void Output::Finish() {
    // Threads record in varying order; sorting gives the same manifest for the same files.
    std::sort(_files.begin(), _files.end());
    const std::filesystem::path manifest = Prepare(kManifest);
    const std::set<std::string> now(_files.begin(), _files.end());
    std::ifstream previous(manifest);
    for (std::string line; std::getline(previous, line);) {
        // Only plain relative paths that this tool wrote: a damaged manifest must not reach outside.
        if (line.empty() || line.front() == '/' || line.find("..") != std::string::npos || now.count(line)) continue;
        std::error_code ec;
        std::filesystem::remove(_root / line, ec);
    }
    // The old list must be read to its end before the same file is truncated below.
    previous.close();
    std::ofstream out(manifest, std::ios::binary | std::ios::trunc);
    for (const std::string& f : _files) out << f << "\n";
    if (!out) throw std::runtime_error(manifest.string() + ": cannot be written");
}

}  // namespace Synth
