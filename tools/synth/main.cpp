// zephyn-synth: synthesises the game's samples (instruments, percussion kits, planet loops, effect
// sounds) from the sources in content/audio/sources and writes them, with the data assets that
// reference them, into the build tree's content folder.
//
//   zephyn-synth --source <content folder> --out <build content folder> [--jobs N]
//
// A source problem prints one line "FILE: /json/path: what" and exits with 1, which fails the build.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>

#include "Output.h"
#include "Pack.h"

int main(int argc, char** argv) {
    std::string source, out;
    int jobs = int(std::min(4u, std::max(1u, std::thread::hardware_concurrency())));
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--source" && i + 1 < argc) {
            source = argv[++i];
        } else if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else if (arg == "--jobs" && i + 1 < argc) {
            jobs = std::atoi(argv[++i]);
            if (jobs < 1 || jobs > 64) {
                std::fprintf(stderr, "zephyn-synth: --jobs takes 1 to 64\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: zephyn-synth --source <content folder> --out <build content folder> [--jobs N]\n");
            return 2;
        }
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zephyn-synth --source <content folder> --out <build content folder> [--jobs N]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    try {
        const Synth::Pack pack = Synth::ReadPack(source);
        Synth::Output output(out);
        Synth::Generate(pack, output, jobs);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("zephyn-synth: %zu files, %.1f MB in %.2f s\n", output.fileCount(), double(output.byteCount()) / 1e6, seconds);
    } catch (const Synth::SourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zephyn-synth: %s\n", e.what());
        return 1;
    }
    return 0;
}
