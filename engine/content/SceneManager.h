#pragma once
// Scene loading over the build list in content/build.json ({"scenes": ["scenes/Startup.scene.json",
// ...]}; index 0 is the start-up scene, a scene's name is its file name without ".scene.json").
// Asynchronous loads take a settable number of frames; while activation is held their progress
// stays at exactly 0.9; held loads activate in the order they began.
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Scene.h"

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

class SceneManager {
public:
    // Reads the build list; false (logged) when it is missing or malformed.
    static bool LoadBuildList(const std::string& contentPath = "build.json");
    static void SetBuildList(const std::vector<std::string>& scenePaths);
    static int sceneCountInBuildSettings();
    static std::string BuildScenePath(int buildIndex);

    // Loads the start-up scene (build index 0) at once, only if it reads whole: false when the file
    // is missing, is not JSON or holds content errors (an unknown component, a bad field), with the
    // first of them in failure ("scenes/Start.scene.json: /objects/0/components/0/type: unknown
    // component type ..."; for JSON, where parsing stopped). Nothing of a failed scene runs.
    static bool LoadStartupScene(std::string& failure);
    static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static void LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    static AsyncOperation UnloadSceneAsync(const std::string& name);
    static AsyncOperation UnloadSceneAsync(int buildIndex);
    static AsyncOperation UnloadSceneAsync(Scene scene);

    static Scene GetActiveScene();
    static bool SetActiveScene(Scene scene);
    static Scene GetSceneByName(const std::string& name);
    static Scene GetSceneByBuildIndex(int buildIndex);
    static Scene GetSceneAt(int index);
    // Loaded scenes, the persistent one not counted.
    static int sceneCount();
    static void MoveGameObjectToScene(GameObject* go, Scene scene);
    // Frames a headless asynchronous load takes to reach 0.9 (at least 1).
    static void SetLoadFrames(int frames);
    // Runs pending loads and unloads; called by the frame loop.
    static void Step();
    static void Reset();
};

}  // namespace Engine
