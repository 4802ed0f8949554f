/*
 * Keeps a typed key-value map in memory and mirrors it to one JSON file. Getters and setters lock
 * the single Store and run EnsureLoaded first, which reads the file once and again when the data
 * folder has changed. Changes go into the map and then through Write, which saves the whole map; a
 * failed write sets dirty for Save() to retry. A file that cannot be read sets detached, which
 * turns Write into a no-op until the next load. The mutex is not recursive, so EnsureLoaded and
 * Write expect it held and must not take it.
 */
#include "engine/persist/PreferenceStore.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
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
constexpr LogTag kPreferences{"PreferenceStore"};
}  // namespace

namespace {
using Value = std::variant<std::string, int, float>;

// File form: {"key":{"int":1},"other":{"string":"x"},"third":{"float":0.5}}; the kind is kept so
// a value reads back as what was stored.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    // Memory is ahead of the file because a write failed; the next write that succeeds clears it.
    bool dirty = false;
    // The file could not be read: the store lives in memory only until the next reload.
    bool detached = false;
    std::filesystem::path file;
    // The transparent comparator lets find take a string_view without building a string.
    std::map<std::string, Value, std::less<>> values;

    // Asks for the path on every access, which is how a folder change is noticed. Path() runs
    // before any field changes, so when it throws, the store stays as it was.
    void EnsureLoaded() {
        std::filesystem::path current = PersistentData::Path() / "prefs.json";
        if (loaded && current == file) return;
        file = current;
        // Set before the read, so a failed load is not repeated and logged again on each access.
        loaded = true;
        dirty = false;
        detached = false;
        values.clear();
        std::error_code error;
        const bool exists = std::filesystem::exists(file, error);
        // An error means it is unknown whether the file exists. Taking that for "absent" would let
        // the next Set write over a file that may be there.
        if (error) return Detach("could not look for " + file.string() + " (" + error.message() + ")");
        // A missing file is a normal first start: the store is empty and the file appears with the
        // first write.
        if (!exists) return;
        std::string text;
        if (std::string failure = ReadWhole(file, text); !failure.empty())
            return Detach("could not read " + file.string() + " (" + failure + ")");
        try {
            Parse(text);
        } catch (const std::exception& e) {
            values.clear();
            // The corrupt file is the player's only copy of the settings: it is replaced only once
            // a copy of it is safe, under a name no earlier copy has.
            std::filesystem::path aside;
            if (std::string failure = KeepCopy(aside); !failure.empty())
                return Detach(file.string() + " is corrupt (" + e.what() + ") and no copy of it could be kept (" +
                              failure + ")");
            Debug::LogError(kPreferences, "" + file.string() + " is unreadable and was replaced by an empty store (" +
                            e.what() + "); the old file is kept as " + aside.filename().string());
            // Reached only once the copy exists. Without this write the next load would find the
            // same corrupt text and keep yet another copy.
            Write();
        }
    }

    // The store goes on with defaults in memory and never writes over a file it could not read.
    void Detach(const std::string& why) {
        values.clear();
        detached = true;
        Debug::LogError(kPreferences, "" + why + "; the preferences run on defaults for this run and the file is left alone");
    }

    // Empty on success, else what went wrong.
    static std::string ReadWhole(const std::filesystem::path& path, std::string& text) {
        std::error_code error;
        // Checked first because opening a folder for reading can succeed on POSIX systems.
        if (std::filesystem::is_directory(path, error)) return "it is a folder";
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in) return errno ? std::strerror(errno) : "it cannot be opened";
        std::stringstream buffer;
        buffer << in.rdbuf();
        if (in.bad()) return errno ? std::strerror(errno) : "read error";
        text = buffer.str();
        return {};
    }

    // Throws on malformed text, an empty file included, and on a root that is not an object; the
    // caller treats both as corruption. A single entry of unexpected form is skipped instead, so
    // the other preferences survive. Since Write rebuilds the file from the map, a skipped entry
    // is gone after the next write.
    void Parse(const std::string& text) {
        nlohmann::json json = nlohmann::json::parse(text);
        if (!json.is_object()) throw std::runtime_error("not a JSON object");
        for (auto& [key, entry] : json.items()) {
            if (!entry.is_object() || entry.size() != 1) continue;
            if (auto s = entry.find("string"); s != entry.end() && s->is_string()) {
                values[key] = s->get<std::string>();
            } else if (auto i = entry.find("int"); i != entry.end() && i->is_number_integer()) {
                // Another program (or an older build) may have stored a number no int holds.
                const bool fits = i->is_number_unsigned()
                                      ? i->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                                      : i->get<int64_t>() >= std::numeric_limits<int>::min() &&
                                            i->get<int64_t>() <= std::numeric_limits<int>::max();
                // The unsigned case is compared as uint64_t because 18446744073709551615 read as
                // int64_t would become -1 and seem to fit. A stored 3000000000 exceeds 2147483647,
                // so it is logged and left out.
                if (fits) values[key] = static_cast<int>(i->get<int64_t>());
                else LogOutOfRange(key, i->dump(), "an integer");
            } else if (auto f = entry.find("float"); f != entry.end() && f->is_number()) {
                const double d = f->get<double>();
                // Tested as a double before the cast, since converting a value outside float's
                // range is undefined: 1e39 is refused because float ends near 3.4e38.
                if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) values[key] = static_cast<float>(d);
                else LogOutOfRange(key, f->dump(), "a float");
            }
        }
    }

    static void LogOutOfRange(const std::string& key, const std::string& value, const char* kind) {
        Debug::LogWarning(kPreferences, "\"" + key + "\" holds " + value + ", which is out of the range of " + kind +
                          "; it reads as the default");
    }

    // Copies the file beside itself as prefs.json.corrupt, or .corrupt.2, .corrupt.3 and so on when
    // those are taken. Empty on success, else what went wrong.
    static constexpr int kMaxCopies = 100;
    std::string KeepCopy(std::filesystem::path& aside) {
        for (int n = 1; n <= kMaxCopies; ++n) {
            aside = file;
            aside += ".corrupt";
            if (n > 1) aside += "." + std::to_string(n);
            std::error_code error;
            // symlink_status looks at the link itself, so a dangling link also counts as a taken
            // name. With .corrupt and .corrupt.2 present, the third round tries .corrupt.3.
            if (std::filesystem::exists(std::filesystem::symlink_status(aside, error))) continue;
            // Copied whole before it counts: no overwrite, so a race with another copy fails safe.
            std::filesystem::copy_file(file, aside, std::filesystem::copy_options::none, error);
            if (error) return error.message();
            return {};
        }
        return "too many copies are kept already";
    }

    void Write() {
        if (detached) return;
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            // The double braces make a one-member object, {"string": text}, the form Parse
            // accepts.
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
            // The exception stops here: the caller's change stays in memory and readable, and
            // Save() or the next change writes it out.
            dirty = true;
            Debug::LogError(std::string("PreferenceStore: could not write the preferences: ") + e.what());
        }
    }

    void Set(std::string_view key, Value value) {
        std::lock_guard lock(mutex);
        EnsureLoaded();
        auto it = values.find(key);
        // Variants compare their kind before their value, so replacing int 1 by float 1.0 counts
        // as a change and is written; storing the same value again costs no disk access.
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
        // No conversion between kinds: asking for an int where a float is stored gives the
        // default.
        if (auto* v = std::get_if<T>(&it->second)) return *v;
        return defaultValue;
    }
};

// Built on first use, so calls made during static initialisation elsewhere find a finished store.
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
    // Deleting an absent key leaves the file untouched.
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

// Goes through Path(), so asking for the name also creates the data folder and can throw
// IOException.
std::filesystem::path PreferenceStore::FilePath() { return PersistentData::Path() / "prefs.json"; }

void PreferenceStore::Reload() {
    Store& store = TheStore();
    std::lock_guard lock(store.mutex);
    // Only the flag is dropped; the next EnsureLoaded clears the values, dirty and detached, so a
    // detached store gets a fresh try at its file.
    store.loaded = false;
}

}  // namespace Engine
