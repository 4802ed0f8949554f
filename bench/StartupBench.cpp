// Process start to the title, headless, on the demo pack: the player is started as a player starts
// it, plays its start-up scene on simulated time, and quits as soon as its script has seen the
// title state. The figure is wall time per run; the target is at most 1 s.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// The exit status of one run of the player; -1 when it could not be started.
int RunPlayer(const std::string& dataDir) {
    std::vector<std::string> args{ZEPHYN_PLAYER, "--headless",      "--content", ZEPHYN_CONTENT_DIR,
                                  "--data-dir",  dataDir,           "--script",  ZEPHYN_SOURCE_DIR "/bench/title.script"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (started != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void BM_ProcessStartToTitle(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("zephyn-startup-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        // Each run finds an empty data folder, as a first start does.
        state.PauseTiming();
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        state.ResumeTiming();
        const int status = RunPlayer(data.string());
        if (status != 0) {
            state.SkipWithError(("the player ended with " + std::to_string(status) + " before the title").c_str());
            break;
        }
    }
    std::filesystem::remove_all(data);
}
BENCHMARK(BM_ProcessStartToTitle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
