#include "engine/persist/PreferenceStore.h"

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <variant>

#include "engine/core/Debug.h"
#include "engine/persist/AtomicFile.h"
#include "engine/persist/PersistentData.h"

namespace Engine {
namespace {
using Value = std::variant<std::string, int, float>;

// File form: {"key":{"int":1},"other":{"string":"x"},"third":{"float":0.5}}; the kind is kept so
// a value reads back as what was stored.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    bool dirty = false;
    std::filesystem::path file;
    std::map<std::string, Value, std::less<>> values;

    void EnsureLoaded() {
        std::filesystem::path current = PersistentData::Path() / "prefs.json";
        if (loaded && current == file) return;
        file = current;
        loaded = true;
        dirty = false;
        values.clear();
        std::error_code error;
        if (!std::filesystem::exists(file, error)) return;
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        try {
            nlohmann::json json = nlohmann::json::parse(text.str());
            if (!json.is_object()) throw std::runtime_error("not a JSON object");
            for (auto& [key, entry] : json.items()) {
                if (!entry.is_object() || entry.size() != 1) continue;
                if (auto s = entry.find("string"); s != entry.end() && s->is_string())
                    values[key] = s->get<std::string>();
                else if (auto i = entry.find("int"); i != entry.end() && i->is_number_integer())
                    values[key] = i->get<int>();
                else if (auto f = entry.find("float"); f != entry.end() && f->is_number())
                    values[key] = f->get<float>();
            }
        } catch (const std::exception& e) {
            Debug::LogError("PreferenceStore: " + file.string() + " is unreadable and was replaced by an empty store (" +
                            e.what() + ")");
            values.clear();
            // Keep the bad file for inspection; the next corrupt one replaces it.
            std::filesystem::path aside = file;
            aside += ".corrupt";
            std::error_code copyError;
            std::filesystem::copy_file(file, aside, std::filesystem::copy_options::overwrite_existing, copyError);
            Write();
        }
    }

    void Write() {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            if (auto* s = std::get_if<std::string>(&value)) json[key] = {{"string", *s}};
            else if (auto* i = std::get_if<int>(&value)) json[key] = {{"int", *i}};
            else json[key] = {{"float", std::get<float>(value)}};
        }
        // Invalid UTF-8 in a text is replaced rather than making the whole store unwritable.
        std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        try {
            AtomicFile::Write(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
            dirty = false;
        } catch (const std::exception& e) {
            dirty = true;
            Debug::LogError(std::string("PreferenceStore: could not write the preferences: ") + e.what());
        }
    }

    void Set(std::string_view key, Value value) {
        std::lock_guard lock(mutex);
        EnsureLoaded();
        auto it = values.find(key);
        if (it != values.end() && it->second == value) return;
        values.insert_or_assign(std::string(key), std::move(value));
        Write();
    }

    template <class T>
    T Get(std::string_view key, T defaultValue) {
        std::lock_guard lock(mutex);
        EnsureLoaded();
        auto it = values.find(key);
        if (it == values.end()) return defaultValue;
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    }
};

Store& TheStore() {
    static Store store;
    return store;
}
}  // namespace

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) {
    return TheStore().Get<std::string>(key, std::string(defaultValue));
}
int PreferenceStore::GetInt(std::string_view key, int defaultValue) { return TheStore().Get<int>(key, defaultValue); }
float PreferenceStore::GetFloat(std::string_view key, float defaultValue) {
    return TheStore().Get<float>(key, defaultValue);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    TheStore().Set(key, std::string(value));
}
void PreferenceStore::SetInt(std::string_view key, int value) { TheStore().Set(key, value); }
void PreferenceStore::SetFloat(std::string_view key, float value) { TheStore().Set(key, value); }

bool PreferenceStore::HasKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    return store.values.find(key) != store.values.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    auto it = store.values.find(key);
    if (it == store.values.end()) return;
    store.values.erase(it);
    store.Write();
}

void PreferenceStore::DeleteAll() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    store.values.clear();
    store.Write();
}

void PreferenceStore::Save() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.EnsureLoaded();
    if (store.dirty) store.Write();
}

std::filesystem::path PreferenceStore::FilePath() { return PersistentData::Path() / "prefs.json"; }

void PreferenceStore::Reload() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    store.loaded = false;
}

}  // namespace Engine
