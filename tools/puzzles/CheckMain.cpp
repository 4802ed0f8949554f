// zephyn-check: the content checker over the whole pack, run by the build once every generator
// has written its part, and so by CI.
//
//   zephyn-check --source <content folder> --pack <build content folder> [--stamp FILE]
//
// Every problem prints one line naming the file and the field; any problem exits with 1, which
// fails the build. The stamp file is written only when the pack passes.
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "PackCheck.h"
#include "foundation/UniqueId.h"

int main(int argc, char** argv) {
    PuzzleTools::CheckOptions options;
    std::string stamp;
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--source" && i + 1 < argc)
            options.source = argv[++i];
        else if (arg == "--pack" && i + 1 < argc)
            options.pack = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc)
            stamp = argv[++i];
        else
            usage = true;
    }
    if (usage || options.source.empty() || options.pack.empty()) {
        std::fprintf(stderr, "usage: zephyn-check --source <content folder> --pack <build content folder> [--stamp FILE]\n");
        return 2;
    }
    options.shortId = &UniqueId::ShortIdOf;
    const auto began = std::chrono::steady_clock::now();
    try {
        size_t files = 0;
        const std::vector<std::string> problems = PuzzleTools::CheckPack(options, &files);
        for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        if (!problems.empty()) {
            std::fprintf(stderr, "zephyn-check: %zu problems in the content\n", problems.size());
            return 1;
        }
        std::printf("zephyn-check: %zu files, no problems (%.2f s)\n", files, seconds);
        if (!stamp.empty()) std::ofstream(stamp, std::ios::trunc) << "checked\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zephyn-check: %s\n", e.what());
        return 1;
    }
    return 0;
}
