/*
 * Turns JSON text into object trees and data assets, and copies existing ones. Both tree paths
 * work in two passes: the first creates the objects and components and records who is who, by file
 * id when loading or by source pointer when copying; the second fills in component fields, so a
 * reference can point at something created later in the tree. Loading runs no hooks, while
 * InstantiateObject activates the finished copy as its last step. A template instance met while
 * loading joins the two paths, as its tree is copied from the loaded template instead of being
 * read from the file.
 */
#include "engine/content/ContentLoader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/internal/Lifecycle.h"
#include "engine/core/internal/ObjectAssembly.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace Engine {

using nlohmann::json;

namespace {

// Deeper trees than this are no real content, and building them would exhaust the stack.
constexpr int kMaxObjectDepth = 200;

// A component that exists but whose fields are still unread. The node points into the parsed
// document, so that document must outlive the pending list; ReadSceneJson keeps both as locals of
// one call.
struct PendingComponent {
    Component* component;
    const TypeEntry* entry;
    const json* node;
    std::string path;
};

// False only when the file cannot be opened. An empty file gives an empty string and true, and is
// then turned down by the JSON parse.
bool ReadText(const std::string& fullPath, std::string& out) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A missing key leaves the current value alone, which lets a template instance move its copy yet
// keep the template's rotation and scale. A malformed value is logged and also leaves the current
// one.
void ReadTransform(const json& node, Transform* t, LoadContext& ctx, const std::string& path) {
    if (auto it = node.find("position"); it != node.end()) {
        Vector3 p;
        if (JsonCodec<Vector3>::Read(*it, p))
            t->SetLocalPosition(p);
        else
            ctx.Error(path + "/position", "expected [x, y, z]");
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        Vector3 e;
        Quaternion q;
        // The size is checked here because the Vector3 codec also takes two numbers, which would
        // pass as a rotation with one angle missing.
        if (it->is_array() && it->size() == 3 && JsonCodec<Vector3>::Read(*it, e))
            t->SetLocalRotation(Quaternion::Euler(e));
        else if (it->is_object() && it->contains("quaternion") && JsonCodec<Quaternion>::Read((*it)["quaternion"], q))
            t->SetLocalRotation(q);
        else
            ctx.Error(path + "/rotation", "expected Euler angles [x, y, z] or {\"quaternion\": [x, y, z, w]}");
    }
    if (auto it = node.find("scale"); it != node.end()) {
        Vector3 s;
        if (JsonCodec<Vector3>::Read(*it, s))
            t->SetLocalScale(s);
        else
            ctx.Error(path + "/scale", "expected [x, y, z]");
    }
}

// Builds the copy's objects and components (no field values yet, no hooks) and maps each source
// object to its copy.
GameObject* CloneStructure(GameObject* src, SceneData* scene, GameObject* parent, CloneContext& ctx,
                           std::vector<std::pair<const Component*, Component*>>& comps) {
    GameObject* dst = ObjectAssembly::CreateDetached(src->name(), scene, parent);
    // Only the object's own flag is copied; nothing is activated until the caller has filled in
    // the fields.
    ObjectAssembly::SetActiveSilently(dst, src->activeSelf());
    dst->layer = src->layer;
    dst->tag = src->tag;
    Transform* st = src->transform();
    Transform* dt = dst->transform();
    dt->SetLocalPosition(st->localPosition());
    dt->SetLocalRotation(st->localRotation());
    dt->SetLocalScale(st->localScale());
    // The object and its transform are both mapped, since a field may refer to either one.
    ctx.map[src] = dst;
    ctx.map[st] = dt;
    for (auto& c : src->components()) {
        // The new object already has a transform, filled in above, so the source's is skipped here
        // to avoid attaching a second.
        if (c.get() == st || !c->IsAlive()) continue;
        const TypeEntry* entry = TypeRegistry::Find(c->GetType());
        if (!entry || !entry->create) {
            Debug::LogError(std::string("Instantiate: the type ") + c->GetTypeName() +
                            " is not registered and cannot be copied; the copy lacks it.");
            continue;
        }
        auto made = entry->create();
        auto* copy = static_cast<Component*>(made.release());
        ObjectAssembly::AttachComponent(dst, std::unique_ptr<Component>(copy), false);
        // The static cast holds because the copy was created from the type entry of the source
        // component, so it is a Behaviour whenever the source is.
        if (auto* sb = dynamic_cast<Behaviour*>(c.get()))
            ObjectAssembly::SetEnabledSilently(static_cast<Behaviour*>(copy), sb->enabled());
        ctx.map[c.get()] = copy;
        comps.emplace_back(c.get(), copy);
    }
    for (size_t i = 0; i < src->children().size(); ++i) {
        GameObject* child = src->children()[i].get();
        if (child->IsAlive()) CloneStructure(child, scene, dst, ctx, comps);
    }
    return dst;
}

// Must run after CloneStructure has returned for the whole tree, because a field may refer to any
// object in it and the map is complete only then. The entry needs no null check: CloneStructure
// lists only components whose type it found. If one copy throws, that component keeps what it had
// received so far and the rest still go ahead.
void CopyFields(std::vector<std::pair<const Component*, Component*>>& comps, CloneContext& ctx) {
    for (auto& [src, dst] : comps) {
        const TypeEntry* entry = TypeRegistry::Find(src->GetType());
        try {
            entry->copy(dst, src, ctx);
        } catch (const std::exception& e) {
            Debug::LogException(e, dst);
        }
    }
}

GameObject* BuildObject(const json& node, SceneData* scene, GameObject* parent, LoadContext& ctx,
                        const std::string& path, std::vector<PendingComponent>& pending, int depth);

// Copies an already loaded template into the scene and then applies the node's own settings over
// it. The component fields are copied right here and not through the pending list, since the
// template's objects all exist by now. Null means the instance was left out, with the reason
// logged.
GameObject* BuildTemplateInstance(const json& node, SceneData* scene, GameObject* parent, LoadContext& ctx,
                                  const std::string& path) {
    const json& p = node["prefab"];
    if (!p.is_string()) {
        ctx.Error(path + "/prefab", "expected a template path");
        return nullptr;
    }
    // Asked before Load so that a circular reference is reported at this node with its whole
    // chain. With a.prefab.json holding b.prefab.json and b holding a, the instance of a inside b
    // is left out and b still loads.
    if (std::string chain = Assets::LoadingChain(p.get<std::string>()); !chain.empty()) {
        ctx.Error(path + "/prefab", "template \"" + p.get<std::string>() + "\" would contain itself (" + chain +
                                        "); left out");
        return nullptr;
    }
    auto* templ = dynamic_cast<GameObject*>(Assets::Load(p.get<std::string>()));
    if (!templ) {
        ctx.Error(path + "/prefab", "template \"" + p.get<std::string>() + "\" could not be loaded");
        return nullptr;
    }
    CloneContext cc;
    std::vector<std::pair<const Component*, Component*>> comps;
    GameObject* go = CloneStructure(templ, scene, parent, cc, comps);
    CopyFields(comps, cc);
    // The overrides come after the copy, or the template's values would replace them.
    if (auto it = node.find("name"); it != node.end() && it->is_string()) go->SetName(it->get<std::string>());
    if (auto it = node.find("active"); it != node.end() && it->is_boolean())
        ObjectAssembly::SetActiveSilently(go, it->get<bool>());
    ReadTransform(node, go->transform(), ctx, path);
    // Only the root of the instance gets an id in this file. Ids used inside the template's own
    // file are not carried over, so they cannot clash with the ones here.
    if (auto it = node.find("id"); it != node.end() && it->is_number_integer()) ctx.ids[it->get<int64_t>()] = go;
    // Layer, tag, components and children are absent from this list: on an instance they are
    // reported and have no effect, as those come from the template.
    static const std::set<std::string> known{"prefab", "id", "name", "active", "position", "rotation", "scale"};
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!known.count(it.key())) ctx.Error(path + "/" + it.key(), "not a setting of a template instance");
    return go;
}

// Creates one object with its components and then its children, leaving component fields to the
// pending list. Null means the node itself was unusable and nothing was made for it; a bad
// setting, component or child is logged and the rest of the object is still built.
GameObject* BuildObject(const json& node, SceneData* scene, GameObject* parent, LoadContext& ctx,
                        const std::string& path, std::vector<PendingComponent>& pending, int depth) {
    if (!node.is_object()) {
        ctx.Error(path, "expected an object");
        return nullptr;
    }
    // Top-level objects have depth 0, so depth 200 is still built and an object at 201 is dropped
    // along with everything below it.
    if (depth > kMaxObjectDepth) {
        ctx.Error(path, "objects nest more than " + std::to_string(kMaxObjectDepth) + " deep; left out");
        return nullptr;
    }
    if (node.contains("prefab")) return BuildTemplateInstance(node, scene, parent, ctx, path);
    std::string name = "GameObject";
    if (auto it = node.find("name"); it != node.end() && it->is_string()) name = it->get<std::string>();
    GameObject* go = ObjectAssembly::CreateDetached(name, scene, parent);
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            ObjectAssembly::SetActiveSilently(go, it->get<bool>());
        else
            ctx.Error(path + "/active", "expected true or false");
    }
    if (auto it = node.find("layer"); it != node.end()) {
        std::string why;
        if (!it->is_number())
            ctx.Error(path + "/layer", "expected a number");
        else if (!JsonNumberTo(*it, go->layer, &why))
            ctx.Error(path + "/layer", why);
    }
    if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->tag = it->get<std::string>();
    // If an id occurs twice in a file, the later one read takes it over.
    if (auto it = node.find("id"); it != node.end() && it->is_number_integer()) ctx.ids[it->get<int64_t>()] = go;
    ReadTransform(node, go->transform(), ctx, path);

    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            ctx.Error(path + "/components", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i) {
                const json& cn = (*it)[i];
                // This path goes into every message about the component, so an error in the third
                // component of the first object reads "/objects/0/components/2".
                std::string cpath = path + "/components/" + std::to_string(i);
                if (!cn.is_object() || !cn.contains("type") || !cn["type"].is_string()) {
                    ctx.Error(cpath, "a component needs a \"type\"");
                    continue;
                }
                std::string type = cn["type"].get<std::string>();
                const TypeEntry* entry = TypeRegistry::Find(type);
                if (!entry || !entry->isComponent || !entry->create) {
                    ctx.Error(cpath + "/type", "unknown component type \"" + type + "\"");
                    continue;
                }
                Component* c = nullptr;
                // An object is created with its transform, so a Transform entry supplies fields
                // for that one instead of attaching another.
                if (entry->type == &Transform::StaticType()) {
                    c = go->transform();
                } else {
                    auto made = entry->create();
                    c = static_cast<Component*>(made.release());
                    ObjectAssembly::AttachComponent(go, std::unique_ptr<Component>(c), false);
                }
                // Only a Behaviour has an enabled flag; on other components the key has no effect
                // and is not reported.
                if (auto en = cn.find("enabled"); en != cn.end() && en->is_boolean())
                    if (auto* b = dynamic_cast<Behaviour*>(c)) ObjectAssembly::SetEnabledSilently(b, en->get<bool>());
                if (auto id = cn.find("id"); id != cn.end() && id->is_number_integer()) ctx.ids[id->get<int64_t>()] = c;
                // The fields wait here because they may refer to objects further down the file
                // that do not exist yet.
                pending.push_back({c, entry, &cn, cpath});
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            ctx.Error(path + "/children", "expected a list");
        } else {
            for (size_t i = 0; i < it->size(); ++i)
                BuildObject((*it)[i], scene, go, ctx, path + "/children/" + std::to_string(i), pending, depth + 1);
        }
    }
    static const std::set<std::string> known{"id", "name", "active", "layer", "tag", "position",
                                             "rotation", "scale", "components", "children"};
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!known.count(it.key())) ctx.Error(path + "/" + it.key(), "not a setting of an object");
    return go;
}

}  // namespace

bool ContentLoader::ReadSceneFile(const std::string& contentPath, SceneData* scene) {
    std::string text;
    if (!ReadText(Assets::FullPath(contentPath), text)) {
        Debug::LogError(contentPath + ": the file cannot be read");
        return false;
    }
    return ReadSceneJson(text, contentPath, scene);
}

// True means the document had a usable object list, not that it was free of errors: a bad object
// or field is logged and passed over.
bool ContentLoader::ReadSceneJson(const std::string& text, const std::string& fileName, SceneData* scene) {
    // With exceptions switched off, a syntax error gives a discarded value, tested next, instead
    // of a throw.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        Debug::LogError(fileName + ": not valid JSON");
        return false;
    }
    LoadContext ctx;
    ctx.file = fileName;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
        ctx.Error("", "expected {\"objects\": [...]}");
        return false;
    }
    std::vector<PendingComponent> pending;
    const json& objects = doc["objects"];
    for (size_t i = 0; i < objects.size(); ++i)
        BuildObject(objects[i], scene, nullptr, ctx, "/objects/" + std::to_string(i), pending, 0);
    // Fields are read once every object exists, so references may point forward in the file.
    for (auto& p : pending) {
        // The listed keys were handled while building, so they are named here to keep them from
        // being taken for fields.
        JsonFieldReader reader(*p.node, ctx, p.path, {"type", "id", "enabled"});
        try {
            p.entry->read(p.component, reader);
        } catch (const std::exception& e) {
            // A component whose reading throws stays on its object with the fields it had got so
            // far, and the remaining ones are still read.
            ctx.Error(p.path, std::string("reading failed: ") + e.what());
        }
        reader.ReportUnknownKeys();
    }
    // The ids outlive the load in the scene, where CrossSceneRef looks its target up by number.
    for (auto& [id, obj] : ctx.ids) scene->ids[id] = Ref<Object>(obj);
    return true;
}

// On success the holder scene stays registered, because it owns the returned root; on failure it
// is removed again. Instances are made by copying the root, which itself stays in the holder.
GameObject* ContentLoader::ReadTemplateFile(const std::string& contentPath) {
    SceneData* holder = Scenes::Create(contentPath, SceneKind::Template);
    holder->path = contentPath;
    if (!ReadSceneFile(contentPath, holder) || holder->roots.empty()) {
        if (!holder->roots.empty()) holder->roots.clear();
        Scenes::Remove(holder);
        return nullptr;
    }
    if (holder->roots.size() > 1)
        Debug::LogWarning(contentPath + ": a template has one root object; the others are ignored");
    // Extra roots are not deleted; they stay in the holder and are simply never returned.
    return holder->roots.front().get();
}

std::unique_ptr<Object> ContentLoader::ReadAssetFile(const std::string& contentPath) {
    std::string text;
    if (!ReadText(Assets::FullPath(contentPath), text)) {
        Debug::LogError(contentPath + ": the file cannot be read");
        return nullptr;
    }
    return ReadAssetJson(text, contentPath);
}

// Null when the text is not a JSON object or names no usable asset type. Once the asset has been
// created it is returned even if some of its fields fail to read.
std::unique_ptr<Object> ContentLoader::ReadAssetJson(const std::string& text, const std::string& fileName) {
    json doc = json::parse(text, nullptr, false);
    LoadContext ctx;
    ctx.file = fileName;
    if (doc.is_discarded() || !doc.is_object()) {
        ctx.Error("", "not a JSON object");
        return nullptr;
    }
    if (!doc.contains("type") || !doc["type"].is_string()) {
        ctx.Error("/type", "an asset needs a \"type\"");
        return nullptr;
    }
    std::string type = doc["type"].get<std::string>();
    const TypeEntry* entry = TypeRegistry::Find(type);
    // Component types are refused, as a component can only live on a game object.
    if (!entry || !entry->create || entry->isComponent) {
        ctx.Error("/type", "unknown asset type \"" + type + "\"");
        return nullptr;
    }
    auto asset = entry->create();
    std::string name = std::filesystem::path(fileName).filename().string();
    // The default name ends at the first dot, not the last: "planets/Kalimba.asset.json" gives
    // "Kalimba.asset.json" and then "Kalimba". A "name" in the file replaces it.
    if (auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
    if (auto it = doc.find("name"); it != doc.end() && it->is_string()) name = it->get<std::string>();
    asset->SetName(name);
    JsonFieldReader reader(doc, ctx, "", {"type", "name"});
    try {
        entry->read(asset.get(), reader);
    } catch (const std::exception& e) {
        ctx.Error("", std::string("reading failed: ") + e.what());
    }
    reader.ReportUnknownKeys();
    return asset;
}

// A component is copied by copying the whole tree of its object and returning the matching
// component. Anything that is neither object nor component is treated as an asset, for which
// parent and placement have no meaning.
Object* InstantiateObject(Object* original, Transform* parent, const Vector3* position, const Quaternion* rotation,
                          bool instantiateInWorldSpace) {
    if (!original || !original->IsAlive()) {
        Debug::LogError("The Object you want to instantiate is null.");
        return nullptr;
    }
    auto* srcGo = dynamic_cast<GameObject*>(original);
    auto* srcComp = dynamic_cast<Component*>(original);
    if (!srcGo && !srcComp) {
        const TypeEntry* entry = TypeRegistry::Find(original->GetType());
        if (!entry || !entry->create) {
            Debug::LogError(std::string("Instantiate: the type ") + original->GetTypeName() + " is not registered");
            return nullptr;
        }
        auto copy = entry->create();
        CloneContext ctx;
        entry->copy(copy.get(), original, ctx);
        copy->SetName(original->name() + "(Clone)");
        // The asset store takes ownership, so the caller gets a plain pointer it must not delete.
        return Assets::Adopt(std::move(copy));
    }
    if (srcComp) srcGo = srcComp->gameObject();
    // With a parent the copy has to live in the parent's scene; otherwise it goes into the active
    // one.
    SceneData* scene = parent ? parent->gameObject()->sceneData() : Scenes::Active();
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> comps;
    GameObject* root = CloneStructure(srcGo, scene, parent ? parent->gameObject() : nullptr, ctx, comps);
    CopyFields(comps, ctx);
    root->SetName(srcGo->name() + "(Clone)");
    Transform* t = root->transform();
    // An explicit position is in world space. Without one, the copied local values stand: a source
    // at local (1, 0, 0) put under an unrotated, unscaled parent at (10, 0, 0) lands at world (11,
    // 0, 0). With instantiateInWorldSpace it takes the source's world position and rotation
    // instead; that flag counts only when there is a parent.
    if (position) {
        t->SetPosition(*position);
        t->SetRotation(rotation ? *rotation : Quaternion::identity);
    } else if (parent && instantiateInWorldSpace) {
        t->SetPosition(srcGo->transform()->position());
        t->SetRotation(srcGo->transform()->rotation());
    }
    // Activation comes last so that hooks see the final name, place and field values.
    Lifecycle::ActivateTree(root);
    if (srcComp) {
        auto it = ctx.map.find(srcComp);
        // The component is missing from the map when CloneStructure could not copy its type, and
        // the result is then null.
        return it == ctx.map.end() ? nullptr : it->second;
    }
    return root;
}

}  // namespace Engine
