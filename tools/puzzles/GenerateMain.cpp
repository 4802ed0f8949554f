// zephyn-puzzlegen: turns the puzzle sources (content/puzzles/<System>/<Planet>.txt) into the
// puzzle templates, their note players and the planet templates with their puzzles, in the build
// tree's content folder.
//
//   zephyn-puzzlegen --source <content folder> --out <build content folder>
//
// A source problem prints one line "FILE:LINE: FIELD: what" and exits with 1, which fails the build.
#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "PuzzleSource.h"
#include "PuzzleTemplate.h"

int main(int argc, char** argv) {
    std::string source, out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--source" && i + 1 < argc)
            source = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            source.clear(), out.clear(), i = argc;
    }
    if (source.empty() || out.empty()) {
        std::fprintf(stderr, "usage: zephyn-puzzlegen --source <content folder> --out <build content folder>\n");
        return 2;
    }
    const auto began = std::chrono::steady_clock::now();
    try {
        const auto planets = PuzzleTools::ReadPuzzleSources(source);
        size_t puzzles = 0;
        for (const auto& p : planets) puzzles += p.puzzles.size();
        const size_t files = PuzzleTools::GeneratePuzzles(planets, source, out);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        std::printf("zephyn-puzzlegen: %zu puzzles of %zu planets, %zu files in %.2f s\n", puzzles, planets.size(), files,
                    seconds);
    } catch (const PuzzleTools::SourceError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zephyn-puzzlegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
