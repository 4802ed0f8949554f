/*
 * Lays out a source pack on disk, runs the synthesiser on it as a separate process and hands back
 * its exit code and messages. A test usually takes the map from MinimalSources, changes an entry,
 * writes it with WriteSources below a TempFolder and passes the returned folder to RunSynth. The
 * TempFolder has to outlive these steps, because its destructor deletes the files. The file
 * helpers and TempFolder do not depend on the synthesiser and serve other tool tests too.
 */
#pragma once
// Running the audio synthesiser from tests: temporary folders, the tool's exit code and messages,
// and a minimal source pack that each refusal test breaks in one place.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace SynthTest {

namespace fs = std::filesystem;

// Owns a folder of its own for the lifetime of the object. The process id separates test processes
// running side by side, and the counter separates folders within one process, as in synth-4120-0
// and synth-4120-1.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        // Unset and empty both fall back to the system's temporary folder.
        const char* base = std::getenv("ZEPHYN_TEST_TMP");
        _path = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
                ("synth-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
        // Process ids are reused, so a folder from a run that was cut short may still be there
        // under this name.
        fs::remove_all(_path);
        fs::create_directories(_path);
    }
    ~TempFolder() {
        // The overload with an error code does not throw on a failed removal; an exception leaving
        // a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& path() const { return _path; }

private:
    fs::path _path;
};

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, not an error.
inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream is closed at the end of this statement, so the text is on file before a
    // tool is started to read it. Existing content is replaced.
    std::ofstream(path, std::ios::binary) << text;
}

struct RunResult {
    int exitCode = -1;
    std::string errors;
};

inline RunResult RunSynth(const fs::path& source, const fs::path& out, int jobs = 4) {
    // Placed beside the output folder, not in it, to keep the messages apart from what the tool
    // writes. The parent of out must exist already, as the shell opens this file before it starts
    // the tool.
    const fs::path err = out.string() + ".stderr";
    const std::string command = std::string("'") + ZEPHYN_SYNTH_TOOL + "' --source '" + source.string() + "' --out '" + out.string() +
                                "' --jobs " + std::to_string(jobs) + " > /dev/null 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.errors = ReadFile(err);
    return r;
}

using Sources = std::map<std::string, nlohmann::json>;

// The smallest pack the tool accepts: one planet with every piece, a two-pad kit, a sound and cues.
inline Sources MinimalSources() {
    using nlohmann::json;
    // The keys are paths relative to the content folder, and the entries refer to one another by
    // such paths or by name. Renaming one therefore means changing its users as well.
    Sources s;
    s["audio/sources/pack.json"] = {{"sampleRate", 48000}, {"mixer", "audio/Mini.mixer.json"}};
    s["audio/Mini.mixer.json"] = json::parse(R"({
        "root": {"name": "Master", "effects": [{"name": "LPF", "type": "LowPass"}]},
        "parameters": [{"name": "LPF Freq", "group": "Master", "effect": "LPF", "target": "cutoff"}],
        "snapshots": [{"name": "Default", "values": {}}]})");
    s["audio/scales/Pent.asset.json"] = {{"type", "Zephyn.AudioSystem.ScaleObject"}, {"notes", {0, 2, 4, 7, 9}}};
    s["audio/patterns/Mini.asset.json"] = json::parse(
        R"({"type": "Zephyn.AudioSystem.PatternObject", "patternSteps": [{"rootNote": 0, "scale": "audio/scales/Pent.asset.json"}]})");
    s["audio/sources/patches.json"] = json::parse(R"({"patches": {
        "Tone": {"kind": "additive", "partials": [[1, 1, 0.1]], "length": 0.2},
        "Tick": {"kind": "drum", "noise": {"amp": 1, "decay": 0.01}, "length": 0.05}}})");
    s["audio/sources/instruments.json"] = json::parse(R"({
        "instruments": {"Tone": {"patch": "Tone", "basePitch": 60, "notes": 12}},
        "kits": {"Kit": {"pads": [{"name": "A", "patch": "Tick"}, {"name": "B", "patch": "Tick", "pitch": 72}]}}})");
    // The loops build on each other: completed includes inProgress, which includes introBeat. The
    // tracks use the patch Tick and the instrument Tone defined above.
    s["audio/sources/music.json"] = json::parse(R"({"planets": [{
        "name": "Mini", "system": "Solo", "tempo": 120, "pattern": "audio/patterns/Mini.asset.json",
        "instrument": "Tone", "degrees": [0, 4],
        "jam": {"name": "MiniKeys", "kind": "chromatic", "instrument": "Tone", "notes": [0, 1, 2, 3]},
        "signature": {"steps": "0.1.2.3........."},
        "loops": {
          "introBeat": {"tracks": [{"patch": "Tick", "pitch": 60, "steps": "x...x...x...x..."}]},
          "inProgress": {"include": ["introBeat"]},
          "completed": {"include": ["inProgress"], "tracks": [{"instrument": "Tone", "steps": "0...2...1...3..."}]}}}]})");
    s["audio/sources/sounds.json"] = json::parse(R"({
        "sounds": {"Beep": {"layers": [{"patch": "Tone", "pitch": 72}]}},
        "cues": {"Beep": {"oneShot": "Beep"}, "Mix": {"snapshot": "Default", "fade": 1}}})");
    return s;
}

// Writes the sources under root/content and answers that folder.
inline fs::path WriteSources(const fs::path& root, const Sources& sources) {
    const fs::path content = root / "content";
    // An entry erased from the map is simply not written, which gives a pack with that file
    // absent.
    for (const auto& [path, value] : sources) WriteFile(content / path, value.dump(2));
    return content;
}

}  // namespace SynthTest
