#pragma once
// Writes the generated files under the output content folder and keeps their list. The list is
// saved as a manifest, which the next run uses to delete what it no longer makes.
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Synth {

class Output {
public:
    // The manifest's content path; it is written last, so it also marks a finished run.
    static constexpr const char* kManifest = "audio/synth-manifest.txt";

    explicit Output(std::filesystem::path root) : _root(std::move(root)) {}

    // 16-bit mono WAV; samples beyond full scale are clipped. Thread-safe.
    void WriteWav(const std::string& contentPath, const std::vector<double>& samples, int rate);
    // Pretty JSON with a final newline, keys in the order given. Thread-safe.
    void WriteJson(const std::string& contentPath, const nlohmann::ordered_json& value);
    // Deletes files of the previous manifest that this run did not write, then writes the manifest.
    void Finish();

    size_t fileCount() const { return _files.size(); }
    uint64_t byteCount() const { return _bytes; }

private:
    std::filesystem::path Prepare(const std::string& contentPath);
    void Record(const std::string& contentPath, uint64_t bytes);

    std::filesystem::path _root;
    std::mutex _mutex;
    std::vector<std::string> _files;
    uint64_t _bytes = 0;
};

}  // namespace Synth
