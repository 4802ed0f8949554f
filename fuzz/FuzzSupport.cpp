/*
 * Gives the fuzz process one scratch folder and points the engine's content root and persistent
 * data path into it, so that a target can write its input as a file and have the engine load it.
 * The folder is made once, by whichever function asks for it first. Files written for one input
 * stay until they are overwritten, because FreshEngine resets the engine and not the folder.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

#include "engine/content/Assets.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"

namespace Fuzz {

const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        std::filesystem::path base = std::filesystem::temp_directory_path();
        if (const char* t = std::getenv("ZEPHYN_FUZZ_TMP"); t && *t) base = t;
        // The process id keeps fuzz jobs that run side by side out of each other's files; a folder
        // left by an earlier process with the same id is removed first.
        std::filesystem::path dir = base / ("zephyn-fuzz-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "content");
        std::filesystem::create_directories(dir / "data");
        // Leaves nothing behind when the run ends normally.
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(Scratch(), error);
        });
        return dir;
    }();
    return folder;
}

void FreshEngine() {
    // The static initialiser runs once per process, while the two resets below run on every call.
    static const bool once = [] {
        Engine::Debug::SetEcho(std::getenv("ZEPHYN_FUZZ_ECHO") != nullptr);
        Engine::Assets::SetContentRoot((Scratch() / "content").string());
        Engine::Application::SetPersistentDataPath((Scratch() / "data").string());
        return true;
    }();
    (void)once;
    Engine::Runtime::Reset();
    Engine::SceneManager::Reset();
}

void WriteScratch(const std::filesystem::path& relative, std::string_view bytes) {
    std::filesystem::path full = Scratch() / relative;
    std::filesystem::create_directories(full.parent_path());
    // Truncation matters between inputs: a short one must not keep the tail of a longer one before
    // it. Binary mode keeps the bytes as given.
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Broken(const std::string& what) {
    std::fprintf(stderr, "fuzz property broken: %s\n", what.c_str());
    // abort() skips the atexit handlers, so the scratch folder of a broken run stays on disk.
    std::abort();
}

}  // namespace Fuzz
