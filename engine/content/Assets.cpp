/*
 * Loads content files by path once and hands out raw pointers to the cached objects. Load answers
 * from byPath, refuses paths in failed and otherwise reads the file, choosing the reader by the
 * path's ending. A file that refers to others leads back into Load, so the loading chain is kept
 * to stop circles and very deep nesting. Add and Adopt bring in objects made elsewhere. Resetting
 * destroys what is owned here but keeps the content root, loaders and unloaders.
 */
#include "engine/content/Assets.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/content/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {
namespace {
struct AssetState {
    std::string root = ZEPHYN_CONTENT_DIR;
    // Keeps loaded assets alive. Templates are not put here; byPath merely refers to them.
    std::map<std::string, std::unique_ptr<Object>> owned;
    std::map<std::string, Ref<Object>> byPath;
    // Paths that could not be loaded, so that a broken file is read and logged once. Add or a
    // reset clears the mark.
    std::map<std::string, bool> failed;
    std::vector<std::unique_ptr<Object>> adopted;
    std::map<std::string, Assets::Loader> loaders;
    std::vector<std::function<void()>> unloaders;
    // The files whose loads are under way, outermost first.
    std::vector<std::string> loading;
    bool resetHooked = false;
};

// Keeps a path on the chain of loads while its file is read.
class LoadingScope {
public:
    // The chain is held by reference and must outlive the scope. Scopes nest, so the last entry is
    // the one this scope added, and it is removed on every way out of Load, exceptions included.
    LoadingScope(std::vector<std::string>& chain, const std::string& path) : _chain(chain) { _chain.push_back(path); }
    ~LoadingScope() { _chain.pop_back(); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;

private:
    std::vector<std::string>& _chain;
};
AssetState& S() {
    static AssetState s;
    if (!s.resetHooked) {
        // Set before the hook is registered because the hook itself calls S(), which must not
        // register another.
        s.resetHooked = true;
        Runtime::AddResetHook([] {
            AssetState& st = S();
            st.owned.clear();
            st.byPath.clear();
            st.failed.clear();
            st.adopted.clear();
        });
    }
    return s;
}
bool EndsWith(const std::string& s, const std::string& suffix) {
    // The size test comes first because the subtraction is unsigned and would wrap around for a
    // string shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

// Changing the root does not drop what is cached; a path already loaded keeps its object until a
// reset.
std::string Assets::ContentRoot() { return S().root; }
void Assets::SetContentRoot(const std::string& root) { S().root = root; }
std::string Assets::FullPath(const std::string& contentPath) {
    if (!contentPath.empty() && contentPath[0] == '/') return contentPath;
    return S().root + "/" + contentPath;
}

Object* Assets::Load(const std::string& contentPath) {
    // A path such as "ui/icons.asset.json#gear" loads the file before the # and then looks for the
    // part "gear" in it. Just the file is cached, so the part is looked up on each call.
    if (auto hash = contentPath.find('#'); hash != std::string::npos) {
        Object* asset = Load(contentPath.substr(0, hash));
        if (!asset) return nullptr;
        Object* part = asset->FindSubAsset(contentPath.substr(hash + 1));
        if (!part) Debug::LogError(contentPath + ": the asset has no part named \"" + contentPath.substr(hash + 1) + "\"");
        return part;
    }
    AssetState& s = S();
    if (auto it = s.byPath.find(contentPath); it != s.byPath.end()) {
        // The entry may outlive its object. When the Ref gives null, the code goes on and loads
        // the file again.
        if (Object* o = it->second.get()) return o;
    }
    if (s.failed.count(contentPath)) return nullptr;
    // A refused link leaves the referring field empty; the file it points to still loads on its own.
    if (std::string chain = LoadingChain(contentPath); !chain.empty()) {
        // Neither this refusal nor the one for depth marks the path as failed, since the fault
        // lies in the order of loading and not in the file.
        Debug::LogError(contentPath + ": refers back to a file being loaded (" + chain + ")");
        return nullptr;
    }
    if (s.loading.size() >= kMaxNestedLoads) {
        Debug::LogError(contentPath + ": content files refer to one another more than " +
                        std::to_string(kMaxNestedLoads) + " deep (" + s.loading.front() + " -> ... -> " +
                        s.loading.back() + " -> " + contentPath + ")");
        return nullptr;
    }
    LoadingScope scope(s.loading, contentPath);
    Object* result = nullptr;
    // The two JSON kinds are tested by their full endings before the general case, which looks at
    // the last dot alone and would see ".json" for both.
    if (EndsWith(contentPath, ".prefab.json")) {
        result = ContentLoader::ReadTemplateFile(contentPath);
    } else if (EndsWith(contentPath, ".asset.json")) {
        auto asset = ContentLoader::ReadAssetFile(contentPath);
        result = asset.get();
        if (asset) s.owned[contentPath] = std::move(asset);
    } else {
        auto dot = contentPath.rfind('.');
        // The extension includes the dot, as the keys given to RegisterLoader must:
        // "fonts/title.ttf" gives ".ttf".
        std::string ext = dot == std::string::npos ? "" : contentPath.substr(dot);
        auto loader = s.loaders.find(ext);
        if (loader == s.loaders.end()) {
            Debug::LogError(contentPath + ": no loader for files of this kind");
        } else {
            std::string error;
            auto asset = loader->second(FullPath(contentPath), error);
            if (!asset) {
                Debug::LogError(contentPath + ": " + (error.empty() ? "cannot be loaded" : error));
            } else {
                result = asset.get();
                s.owned[contentPath] = std::move(asset);
            }
        }
    }
    if (!result) {
        s.failed[contentPath] = true;
        return nullptr;
    }
    s.byPath[contentPath] = Ref<Object>(result);
    return result;
}

// Starts at the first mention of the path, leaving out files that merely led to the circle. With
// a, b and c loading, asking for b gives "b -> c -> b". Empty means the path is not being loaded.
std::string Assets::LoadingChain(const std::string& contentPath) {
    const std::vector<std::string>& loading = S().loading;
    auto first = std::find(loading.begin(), loading.end(), contentPath);
    if (first == loading.end()) return {};
    std::string chain;
    for (auto it = first; it != loading.end(); ++it) chain += *it + " -> ";
    return chain + contentPath;
}

void Assets::RegisterLoader(const std::string& extension, Loader loader) { S().loaders[extension] = std::move(loader); }

void Assets::RegisterUnloader(std::function<void()> unloader) { S().unloaders.push_back(std::move(unloader)); }

// Frees nothing itself: it calls the registered functions in the order they were added.
void Assets::UnloadUnusedAssets() {
    for (const auto& unloader : S().unloaders) unloader();
}

// Takes ownership of an object that has no path. Load cannot find it, and it lives until the next
// reset.
Object* Assets::Adopt(std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    S().adopted.push_back(std::move(asset));
    return raw;
}

// Replaces what was stored under the path, destroying an asset owned there before, so older raw
// pointers to it become invalid.
Object* Assets::Add(const std::string& contentPath, std::unique_ptr<Object> asset) {
    Object* raw = asset.get();
    S().owned[contentPath] = std::move(asset);
    S().byPath[contentPath] = Ref<Object>(raw);
    S().failed.erase(contentPath);
    return raw;
}

// Does the same as the hook in S(). Pointers from Load, Add and Adopt to objects owned here are
// invalid afterwards, and failed paths may be tried again.
void Assets::Reset() {
    AssetState& st = S();
    st.owned.clear();
    st.byPath.clear();
    st.failed.clear();
    st.adopted.clear();
}

}  // namespace Engine
