/*
 * Serves translated strings from JSON files, which are read on demand and cached in one shared
 * state. A lookup loads the locale list and the table if needed, picks the language code from the
 * selected locale, and throws when the text is absent. Initialization is an operation that loads
 * the locales at once but completes in the frame's Localization step. The UI culture is tracked
 * separately and does not select a locale by itself.
 */
#include "engine/loc/Localization.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/Assets.h"
#include "engine/core/Debug.h"
#include "engine/core/Exceptions.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/core/Runtime.h"
#include "engine/loc/internal/LocalizationModule.h"

namespace Engine {
namespace {

struct LocState {
    bool loaded = false;
    std::vector<Locale> locales;
    // Index into locales, with -1 while nothing is selected.
    int selected = -1;
    bool hasOperation = false;
    AsyncOperation init;
    // table -> entry -> locale code -> text
    std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> tables;
    // Marks attempts rather than successes, so a missing or broken table file is read, and its
    // error logged, once and not on every lookup.
    std::map<std::string, bool> tableTried;
    std::string culture;
    bool cultureSet = false;
};

// Kept outside LocState so that Reset can drop the subscribers while references handed out earlier
// stay valid.
Event<const Locale&>& ChangedEvent() {
    static Event<const Locale&> e;
    return e;
}

LocState& S() {
    static LocState s;
    return s;
}

void CompleteInitialization() {
    LocState& s = S();
    // Nothing is completed unless initialization was asked for, and the isDone test stops later
    // frames from completing it again.
    if (s.hasOperation && !s.init.isDone()) s.init.Complete();
}

bool ReadJson(const std::string& contentPath, nlohmann::json& out) {
    std::ifstream in(Assets::FullPath(contentPath));
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    // The false argument turns off parse exceptions; bad input comes back as a discarded value
    // instead. A missing file returns false silently, while a malformed one is logged.
    out = nlohmann::json::parse(ss.str(), nullptr, false);
    if (out.is_discarded()) {
        Debug::LogError(contentPath + ": not valid JSON");
        return false;
    }
    return true;
}

void EnsureLocales() {
    LocState& s = S();
    if (s.loaded) return;
    // Set before reading, so a failed read is not retried until Reset.
    s.loaded = true;
    nlohmann::json doc;
    if (ReadJson("localization/locales.json", doc) && doc.is_object() && doc.contains("locales") &&
        doc["locales"].is_array()) {
        for (auto& l : doc["locales"]) {
            if (!l.is_object() || !l.contains("code") || !l["code"].is_string()) continue;
            Locale loc;
            loc.code = l["code"].get<std::string>();
            loc.name = l.value("name", loc.code);
            // Numbered by accepted entries, so index equals position in the vector: if the second
            // of three entries lacks a code, the others get 0 and 1.
            loc.index = static_cast<int>(s.locales.size());
            s.locales.push_back(loc);
        }
    }
    // Guarantees at least one locale, which GetString depends on when it takes front().
    if (s.locales.empty()) s.locales.push_back(Locale{"en", "English", 0});
}

void EnsureTable(const std::string& table) {
    LocState& s = S();
    if (s.tableTried[table]) return;
    s.tableTried[table] = true;
    nlohmann::json doc;
    if (!ReadJson("localization/" + table + ".json", doc) || !doc.is_object()) return;
    // The table is created only once its file proves to be a JSON object; otherwise GetString
    // reports the table itself as missing. Entries without any string text are not stored at all.
    auto& t = s.tables[table];
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (!it->is_object()) continue;
        for (auto l = it->begin(); l != it->end(); ++l)
            if (l->is_string()) t[it.key()][l.key()] = l->get<std::string>();
    }
}

std::string CultureFromEnvironment() {
    // The first usable variable wins. "de_DE.UTF-8" loses its encoding to become "de_DE", then
    // "de-DE"; unset, empty, "C" and "POSIX" values pass on to the next.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        std::string s(v);
        if (s == "C" || s == "POSIX") continue;
        if (auto dot = s.find('.'); dot != std::string::npos) s = s.substr(0, dot);
        if (auto at = s.find('@'); at != std::string::npos) s = s.substr(0, at);
        for (char& c : s)
            if (c == '_') c = '-';
        return s;
    }
    return "en-US";
}

}  // namespace

void StartLocalizationModule() {
    Runtime::AddResetHook([] { Localization::Reset(); });
    FrameSteps::Bind(FrameStep::Localization, &CompleteInitialization);
}

AsyncOperation Localization::InitializationOperation() {
    LocState& s = S();
    // Later calls return the operation already begun, so asking twice does not restart
    // initialization.
    if (!s.hasOperation) {
        s.hasOperation = true;
        s.init = AsyncOperation();
        EnsureLocales();
    }
    return s.init;
}

bool Localization::IsInitialized() { return S().hasOperation && S().init.isDone(); }

const std::vector<Locale>& Localization::AvailableLocales() {
    EnsureLocales();
    return S().locales;
}

// Null until a locale is chosen. The pointer goes into the shared list and dangles after Reset.
const Locale* Localization::SelectedLocale() {
    LocState& s = S();
    EnsureLocales();
    if (s.selected < 0 || s.selected >= static_cast<int>(s.locales.size())) return nullptr;
    return &s.locales[static_cast<size_t>(s.selected)];
}

void Localization::SetSelectedLocale(int index) {
    LocState& s = S();
    EnsureLocales();
    if (index < 0 || index >= static_cast<int>(s.locales.size())) {
        Debug::LogWarning(LogTag{"Localization"}, "no locale at index " + std::to_string(index));
        return;
    }
    // Selecting the current locale again raises no event.
    if (s.selected == index) return;
    s.selected = index;
    // The selection is stored before the event, so handlers already get strings in the new
    // language. They receive a copy, which stays valid even if one of them calls Reset and empties
    // the list.
    Locale copy = s.locales[static_cast<size_t>(index)];
    ChangedEvent().Invoke(copy);
}

Event<const Locale&>& Localization::SelectedLocaleChanged() {
    S();
    return ChangedEvent();
}

std::string Localization::GetString(const std::string& table, const std::string& entry) {
    LocState& s = S();
    EnsureLocales();
    EnsureTable(table);
    const Locale* loc = SelectedLocale();
    // With no selection the first locale's code is used. A text missing in that language throws
    // rather than falling back to another one.
    const std::string& code = loc ? loc->code : s.locales.front().code;
    auto t = s.tables.find(table);
    if (t == s.tables.end()) throw ArgumentException("No string table named '" + table + "'");
    auto e = t->second.find(entry);
    if (e == t->second.end())
        throw ArgumentException("No entry named '" + entry + "' in string table '" + table + "'");
    auto text = e->second.find(code);
    if (text == e->second.end())
        throw ArgumentException("No translation found for '" + entry + "' in " + table + " (" + code + ")");
    return text->second;
}

bool Localization::HasEntry(const std::string& table, const std::string& entry) {
    EnsureTable(table);
    auto t = S().tables.find(table);
    // Tells only that the entry exists in some language; GetString can still throw for the current
    // one.
    return t != S().tables.end() && t->second.count(entry) > 0;
}

std::string Localization::CurrentUICulture() {
    LocState& s = S();
    // The environment is consulted once, and not at all if SetCurrentUICulture came first.
    if (!s.cultureSet) {
        s.culture = CultureFromEnvironment();
        s.cultureSet = true;
    }
    return s.culture;
}

void Localization::SetCurrentUICulture(const std::string& culture) {
    S().culture = culture;
    S().cultureSet = true;
}

std::string Localization::SystemLanguage() {
    static const std::map<std::string, std::string> names{
        {"en", "English"},  {"de", "German"},  {"fr", "French"},     {"es", "Spanish"},  {"it", "Italian"},
        {"ja", "Japanese"}, {"ko", "Korean"},  {"pt", "Portuguese"}, {"ru", "Russian"},  {"nl", "Dutch"},
        {"sv", "Swedish"},  {"pl", "Polish"},  {"tr", "Turkish"},    {"da", "Danish"},   {"fi", "Finnish"},
        {"nb", "Norwegian"}, {"zh", "Chinese"}};
    std::string c = CurrentUICulture();
    // Without a hyphen, find gives npos and the whole culture is taken; "pt-BR" gives "pt" and so
    // "Portuguese". Unlisted languages come out as "English".
    std::string lang = c.substr(0, c.find('-'));
    if (lang == "zh") return (c == "zh-TW" || c == "zh-HK") ? "ChineseTraditional" : "ChineseSimplified";
    auto it = names.find(lang);
    return it == names.end() ? "English" : it->second;
}

// The culture outlives a reset, while locales, selection, tables, operation and subscribers are
// dropped. The next lookup reads the files again.
void Localization::Reset() {
    LocState& s = S();
    std::string culture = s.culture;
    bool cultureSet = s.cultureSet;
    s.loaded = false;
    s.locales.clear();
    s.selected = -1;
    s.hasOperation = false;
    s.init = AsyncOperation();
    s.tables.clear();
    s.tableTried.clear();
    s.culture = culture;
    s.cultureSet = cultureSet;
    ChangedEvent().Clear();
}

}  // namespace Engine
