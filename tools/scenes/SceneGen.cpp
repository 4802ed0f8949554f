// zephyn-scenegen: writes a scene with its repeated pieces expanded. An object of the source scene
// may carry
//
//   "pieces": { "count": 480, "field": "pathDrawers", "template": { ...one object... } }
//
// which becomes count copies of the template appended to the object's children, named after the
// template with their index ("Path Piece 0", ...), and a reference to each copy's first component
// in the list `field` of the object's component that has it. The template's ids are local to it:
// every copy gets fresh ids above the scene's largest, with its internal references moved along.
//
//   zephyn-scenegen --in <source scene> --out <build scene>
//
// A problem prints one line "FILE: PATH: what" and exits with 1, which fails the build.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

// Keys keep their order, so the written scene reads like its source.
using json = nlohmann::ordered_json;

namespace {

constexpr int64_t kMaxPieces = 10000;
constexpr int kMaxDepth = 64;

struct Problem : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void LargestId(const json& j, int64_t& largest, int depth) {
    if (depth > kMaxDepth) throw Problem("/: nests more than 64 deep");
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "id" && it->is_number_integer()) largest = std::max(largest, it->get<int64_t>());
            LargestId(*it, largest, depth + 1);
        }
    } else if (j.is_array()) {
        for (const json& v : j) LargestId(v, largest, depth + 1);
    }
}

void CollectIds(const json& j, std::map<int64_t, int64_t>& ids, int depth) {
    if (depth > kMaxDepth) throw Problem("template nests more than 64 deep");
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "id" && it->is_number_integer()) {
                if (!ids.emplace(it->get<int64_t>(), 0).second)
                    throw Problem("template: the id " + std::to_string(it->get<int64_t>()) + " is used twice");
            }
            CollectIds(*it, ids, depth + 1);
        }
    } else if (j.is_array()) {
        for (const json& v : j) CollectIds(v, ids, depth + 1);
    }
}

// Local ids and references to them become the copy's; references outside the template stay.
void Renumber(json& j, const std::map<int64_t, int64_t>& ids) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if ((it.key() == "id" || (it.key() == "ref" && !j.contains("scene"))) && it->is_number_integer()) {
                if (auto found = ids.find(it->get<int64_t>()); found != ids.end()) *it = found->second;
                continue;
            }
            Renumber(*it, ids);
        }
    } else if (j.is_array()) {
        for (json& v : j) Renumber(v, ids);
    }
}

void Expand(json& object, const std::string& path, int64_t& nextId) {
    const json spec = object["pieces"];
    object.erase("pieces");
    const std::string at = path + "/pieces";
    if (!spec.is_object()) throw Problem(at + ": expected an object");
    if (!spec.contains("count") || !spec["count"].is_number_integer())
        throw Problem(at + "/count: expected a whole number");
    const int64_t count = spec["count"].get<int64_t>();
    if (count < 1 || count > kMaxPieces) throw Problem(at + "/count: " + std::to_string(count) + " is not in 1..10000");
    if (!spec.contains("field") || !spec["field"].is_string()) throw Problem(at + "/field: expected a field name");
    const std::string field = spec["field"];
    if (!spec.contains("template") || !spec["template"].is_object()) throw Problem(at + "/template: expected an object");
    const json& piece = spec["template"];
    if (!piece.contains("components") || !piece["components"].is_array() || piece["components"].empty() ||
        !piece["components"][0].contains("id") || !piece["components"][0]["id"].is_number_integer())
        throw Problem(at + "/template/components/0/id: the listed component needs an id");

    json* list = nullptr;
    if (object.contains("components") && object["components"].is_array())
        for (json& c : object["components"])
            if (c.is_object() && c.contains(field)) {
                if (list) throw Problem(path + "/components: two components have \"" + field + "\"");
                list = &c[field];
            }
    if (!list) throw Problem(path + "/components: no component has \"" + field + "\"");
    if (!list->is_array()) throw Problem(path + "/components: \"" + field + "\" is not a list");

    std::map<int64_t, int64_t> ids;
    CollectIds(piece, ids, 0);
    const std::string name = piece.value("name", std::string("Piece"));
    json& children = object["children"];
    if (children.is_null()) children = json::array();
    if (!children.is_array()) throw Problem(path + "/children: expected a list");
    for (int64_t k = 0; k < count; ++k) {
        for (auto& [local, fresh] : ids) fresh = nextId++;
        json copy = piece;
        Renumber(copy, ids);
        copy["name"] = name + " " + std::to_string(k);
        list->push_back(json{{"ref", copy["components"][0]["id"]}});
        children.push_back(std::move(copy));
    }
}

void ExpandAll(json& objects, const std::string& path, int64_t& nextId, int depth) {
    if (depth > kMaxDepth) throw Problem(path + ": objects nest more than 64 deep");
    if (!objects.is_array()) return;
    for (size_t i = 0; i < objects.size(); ++i) {
        json& o = objects[i];
        const std::string at = path + "/" + std::to_string(i);
        if (!o.is_object()) continue;
        // The pieces are appended after the authored children, so those are walked first.
        if (o.contains("children")) ExpandAll(o["children"], at + "/children", nextId, depth + 1);
        if (o.contains("pieces")) Expand(o, at, nextId);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string in, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string arg = argv[i];
        if (arg == "--in")
            in = argv[i + 1];
        else if (arg == "--out")
            out = argv[i + 1];
    }
    if (in.empty() || out.empty() || argc != 5) {
        std::fprintf(stderr, "usage: zephyn-scenegen --in <source scene> --out <build scene>\n");
        return 2;
    }
    try {
        std::ifstream file(in);
        if (!file) throw Problem("/: the file cannot be read");
        json scene = json::parse(file, nullptr, false);
        if (scene.is_discarded() || !scene.is_object()) throw Problem("/: not a JSON object");
        if (!scene.contains("objects") || !scene["objects"].is_array()) throw Problem("/objects: expected a list");
        int64_t largest = 0;
        LargestId(scene, largest, 0);
        int64_t nextId = largest + 1;
        ExpandAll(scene["objects"], "/objects", nextId, 0);

        std::filesystem::create_directories(std::filesystem::path(out).parent_path());
        // Written beside and renamed over, so an interrupted build never leaves half a scene.
        const std::string temp = out + ".tmp";
        {
            std::ofstream o(temp, std::ios::binary | std::ios::trunc);
            o << scene.dump(1) << "\n";
            if (!o) throw Problem("/: cannot write " + temp);
        }
        std::filesystem::rename(temp, out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), e.what());
        return 1;
    }
    return 0;
}
