/*
 * Turns entries of a list of scene paths into live scenes and takes them down again. A load
 * creates a scene record and fills it from its content file; activation then marks it loaded and
 * wakes its objects. Synchronous loads do both in one call, while asynchronous ones queue the
 * prepared scene until Step, run by the frame loop, has counted enough frames and activation is
 * allowed. Asynchronous unloads are queued too, and Step handles them after the loads. The list,
 * both queues and the frame count sit in one shared state.
 */
#include "engine/content/SceneManager.h"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/internal/ContentModule.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace Engine {
namespace {

// The scene here has already been read from its file; what remains is the frame count and
// activation.
struct LoadOp {
    AsyncOperation op;
    SceneData* scene = nullptr;
    LoadSceneMode mode = LoadSceneMode::Single;
    int framesDone = 0;
};
// Keeps a handle instead of a pointer, because the scene may be removed before Step gets to the
// request.
struct UnloadOp {
    AsyncOperation op;
    int handle = 0;
};
struct ManagerState {
    std::vector<std::string> build;
    // Oldest request first: new loads go in at the back and Step activates from the front.
    std::deque<LoadOp> loads;
    std::vector<UnloadOp> unloads;
    int loadFrames = 2;
};

ManagerState& M() {
    static ManagerState m;
    return m;
}

// "scenes/Startup.scene.json" becomes "Startup". A name without the suffix, or consisting of
// nothing else, is returned whole.
std::string NameOf(const std::string& path) {
    std::string n = std::filesystem::path(path).filename().string();
    const std::string suffix = ".scene.json";
    if (n.size() > suffix.size() && n.compare(n.size() - suffix.size(), suffix.size(), suffix) == 0)
        n = n.substr(0, n.size() - suffix.size());
    return n;
}

// Accepts a short name or the exact path. The first match wins, so when two folders hold a scene
// of the same file name, the later one is reached only by its path.
int IndexOf(const std::string& name) {
    auto& b = M().build;
    for (size_t i = 0; i < b.size(); ++i)
        if (NameOf(b[i]) == name || b[i] == name) return static_cast<int>(i);
    return -1;
}

// The loaded mark goes first, so lookups that test it already skip the scene while its objects are
// destroyed. The flush precedes Remove so that destruction finishes while the scene record still
// exists.
void UnloadNow(SceneData* s) {
    if (!s || s->kind != SceneKind::Normal) return;
    s->isLoaded = false;
    for (auto& r : s->roots) Lifecycle::Destroy(r.get());
    Lifecycle::FlushDestroyed();
    Scenes::Remove(s);
}

// The index must already be in range. Nothing is woken here; the scene stays dormant until
// Activate.
SceneData* Prepare(int index) {
    const std::string& path = M().build[static_cast<size_t>(index)];
    SceneData* s = Scenes::Create(NameOf(path), SceneKind::Normal);
    s->path = path;
    s->buildIndex = index;
    ContentLoader::ReadSceneFile(path, s);
    return s;
}

void Activate(SceneData* s, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // Scenes without the loaded mark are passed over, since only Activate sets it and a queued
        // load has not got there yet.
        for (SceneData* other : Scenes::All())
            if (other != s && other->kind == SceneKind::Normal && other->isLoaded) UnloadNow(other);
    }
    s->isLoaded = true;
    // An additive load normally leaves the active scene as it is, and takes over only when there
    // is none or it is named "Untitled". This happens before waking, so an Awake already sees the
    // result.
    if (mode == LoadSceneMode::Single || !Scenes::ActiveIfAny() || Scenes::ActiveIfAny()->name == "Untitled")
        Scenes::SetActive(s);
    // An Awake may move its root out of the scene (DontDestroyOnLoad) or add new roots: wake the
    // roots the scene was loaded with from a snapshot, then any root added meanwhile (waking is
    // idempotent).
    std::vector<Ref<GameObject>> loaded;
    for (auto& r : s->roots) loaded.emplace_back(r.get());
    for (const Ref<GameObject>& r : loaded)
        if (GameObject* root = r.get()) Lifecycle::ActivateTree(root);
    // Goes by index and rereads the size each time, because waking a root may add others to this
    // list.
    for (size_t i = 0; i < s->roots.size(); ++i) Lifecycle::ActivateTree(s->roots[i].get());
}

// The operation returned is already complete, so a caller waiting on it is not left hanging.
AsyncOperation Failed(const std::string& message) {
    Debug::LogError(message);
    AsyncOperation op;
    op.Complete(true, message);
    return op;
}

// Where a text stops being JSON: "at line 1, column 28: syntax error while parsing ..."; empty when
// the file cannot be read or parses.
std::string JsonSyntaxError(const std::string& contentPath) {
    std::ifstream in(Assets::FullPath(contentPath));
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json parsed = nlohmann::json::parse(text.str());
        (void)parsed;
    } catch (const nlohmann::json::parse_error& error) {
        const std::string what = error.what();
        // The library's message starts with an exception tag; only the part from the position
        // onwards is kept, with the byte offset as a fallback.
        const size_t at = what.find("at line ");
        if (at != std::string::npos) return what.substr(at);
        return "at byte " + std::to_string(error.byte);
    }
    return {};
}

std::string NotInBuild(const std::string& what) {
    return "Scene '" + what +
           "' couldn't be loaded because it has not been added to the build settings or the AssetBundle has not "
           "been loaded.";
}

}  // namespace

void StartSceneManager() {
    FrameSteps::Bind(FrameStep::Scenes, &SceneManager::Step);
    // A runtime reset drops queued work but keeps the build list and the frame count, whereas
    // Reset also restores the count to 2.
    Runtime::AddResetHook([] {
        M().loads.clear();
        M().unloads.clear();
    });
}

bool SceneManager::LoadBuildList(const std::string& contentPath) {
    std::ifstream in(Assets::FullPath(contentPath));
    if (!in) {
        Debug::LogError(contentPath + ": the build list cannot be read");
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value, which the next test
    // catches.
    auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
        Debug::LogError(contentPath + ": /: expected {\"scenes\": [\"path\", ...]}");
        return false;
    }
    std::vector<std::string> list;
    // Entries that are not strings are skipped and take up no index: in ["a", 5, "b"], "b" gets
    // build index 1.
    for (auto& e : doc["scenes"])
        if (e.is_string()) list.push_back(e.get<std::string>());
    // Replaced only after the checks pass, so a failed read leaves the previous list in force.
    M().build = list;
    return true;
}

void SceneManager::SetBuildList(const std::vector<std::string>& scenePaths) {
    M().build = scenePaths;
}
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(M().build.size()); }
std::string SceneManager::BuildScenePath(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) return {};
    return M().build[static_cast<size_t>(buildIndex)];
}

bool SceneManager::LoadStartupScene(std::string& failure) {
    if (sceneCountInBuildSettings() == 0) {
        failure = "the build list names no scenes";
        return false;
    }
    const std::string path = M().build.front();
    int errors = 0;
    std::string first;
    // Content errors are noticed by listening to the log during the read. The sink refers to local
    // variables, so it must be removed before returning; removing it before Activate also keeps
    // errors logged by waking scripts from failing the load.
    const int sink = Debug::AddSink([&](const LogEntry& e) {
        if (e.type != LogType::Error && e.type != LogType::Exception) return;
        if (errors++ == 0) first = e.message;
    });
    SceneData* s = Scenes::Create(NameOf(path), SceneKind::Normal);
    s->path = path;
    s->buildIndex = 0;
    const bool read = ContentLoader::ReadSceneFile(path, s);
    Debug::RemoveSink(sink);
    if (read && errors == 0) {
        Activate(s, LoadSceneMode::Single);
        return true;
    }
    failure = first.empty() ? path + ": the scene did not load" : first;
    // For a file that does not parse, the position of the syntax error is more useful than the
    // first logged message and replaces it.
    if (!read)
        if (std::string where = JsonSyntaxError(path); !where.empty()) failure = path + ": not valid JSON " + where;
    UnloadNow(s);
    return false;
}

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    int index = IndexOf(name);
    if (index < 0) {
        Debug::LogError(NotInBuild(name));
        return;
    }
    LoadScene(index, mode);
}

void SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        Debug::LogError(NotInBuild("build index " + std::to_string(buildIndex)));
        return;
    }
    // Reads and wakes within this call. In Single mode the other loaded normal scenes are gone by
    // the time it returns, possibly including the caller's own.
    Activate(Prepare(buildIndex), mode);
}

AsyncOperation SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    int index = IndexOf(name);
    if (index < 0) return Failed(NotInBuild(name));
    return LoadSceneAsync(index, mode);
}

AsyncOperation SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings())
        return Failed(NotInBuild("build index " + std::to_string(buildIndex)));
    LoadOp op;
    // The file is read right here; only activation is put off to Step.
    op.scene = Prepare(buildIndex);
    op.mode = mode;
    M().loads.push_back(op);
    // The caller and the queue hold separate copies, so progress reaches the caller through the
    // state that copies of an operation share.
    return op.op;
}

AsyncOperation SceneManager::UnloadSceneAsync(const std::string& name) {
    return UnloadSceneAsync(GetSceneByName(name));
}
AsyncOperation SceneManager::UnloadSceneAsync(int buildIndex) {
    return UnloadSceneAsync(GetSceneByBuildIndex(buildIndex));
}
// Validity is checked now but the scene stays loaded until the next Step carries out the request.
AsyncOperation SceneManager::UnloadSceneAsync(Scene scene) {
    SceneData* s = scene.data();
    if (!s || !s->isLoaded || s->kind != SceneKind::Normal) {
        return Failed("Scene to unload is invalid");
    }
    UnloadOp u;
    u.handle = s->handle;
    M().unloads.push_back(u);
    return u.op;
}

void SceneManager::Step() {
    ManagerState& m = M();
    // Progress first, so that every load reaches 0.9 before any of them may activate.
    for (auto& l : m.loads) {
        if (l.framesDone < m.loadFrames) {
            ++l.framesDone;
            // With 2 load frames, progress goes 0.45, then 0.9. The last frame assigns 0.9
            // directly, so rounding cannot leave it slightly off.
            float p = 0.9f * static_cast<float>(l.framesDone) / static_cast<float>(std::max(1, m.loadFrames));
            l.op.state()->progress = l.framesDone >= m.loadFrames ? 0.9f : std::min(p, 0.9f);
        }
    }
    // Only the oldest load may activate; later ones wait behind it even when allowed.
    while (!m.loads.empty()) {
        LoadOp& head = m.loads.front();
        if (head.framesDone < m.loadFrames || !head.op.allowSceneActivation()) break;
        // Copied and removed from the queue before activation, since a waking script may start
        // another load and change the queue. Such a load has counted no frames yet, so it ends
        // this loop and waits for a later Step.
        LoadOp done = head;
        m.loads.pop_front();
        Activate(done.scene, done.mode);
        done.op.Complete();
    }
    if (!m.unloads.empty()) {
        // The list is taken out first, so an unload requested while objects are being destroyed
        // lands in the emptied list and waits for the next Step.
        auto unloads = std::move(m.unloads);
        m.unloads.clear();
        for (auto& u : unloads) {
            UnloadNow(Scenes::Find(u.handle));
            u.op.Complete();
        }
    }
}

Scene SceneManager::GetActiveScene() { return Scene{Scenes::Active()->handle}; }
bool SceneManager::SetActiveScene(Scene scene) {
    SceneData* s = scene.data();
    if (!s || !s->isLoaded || s->kind != SceneKind::Normal) return false;
    Scenes::SetActive(s);
    return true;
}
Scene SceneManager::GetSceneByName(const std::string& name) {
    SceneData* s = Scenes::FindLoaded(name);
    return Scene{s ? s->handle : 0};
}
Scene SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (SceneData* s : Scenes::All())
        if (s->kind == SceneKind::Normal && s->isLoaded && s->buildIndex == buildIndex) return Scene{s->handle};
    return Scene{};
}
// The index counts loaded normal scenes only and is unrelated to the build index. A negative or
// too large one gives a default Scene.
Scene SceneManager::GetSceneAt(int index) {
    int i = 0;
    for (SceneData* s : Scenes::All())
        if (s->kind == SceneKind::Normal && s->isLoaded) {
            if (i == index) return Scene{s->handle};
            ++i;
        }
    return Scene{};
}
int SceneManager::sceneCount() {
    int n = 0;
    for (SceneData* s : Scenes::All()) n += s->kind == SceneKind::Normal && s->isLoaded;
    return n;
}
// Only root objects can move; a child, a null object or an unknown target scene is ignored.
void SceneManager::MoveGameObjectToScene(GameObject* go, Scene scene) {
    SceneData* to = scene.data();
    if (!go || !to || go->parent()) return;
    SceneData* from = go->sceneData();
    if (from == to) return;
    // Ownership passes from one scene's root list to the other through the holder; an empty holder
    // adds nothing.
    auto holder = from->TakeRoot(go);
    if (holder) to->AddRoot(std::move(holder));
}
// At least one frame, so an asynchronous load cannot activate before a Step has counted it.
void SceneManager::SetLoadFrames(int frames) { M().loadFrames = std::max(1, frames); }
void SceneManager::Reset() {
    M().loads.clear();
    M().unloads.clear();
    M().loadFrames = 2;
}

}  // namespace Engine
