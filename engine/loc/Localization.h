#pragma once
// Localisation: the available locales, the selected one and its change event, string tables per
// locale, and the device's culture.
//
// Content: "localization/locales.json" = {"locales": [{"code": "en", "name": "English"}, ...]};
// a table "localization/TABLE.json" = {"ENTRY": {"en": "Loading", "de": "Lädt"}, ...}.
// Without a locales file there is one locale, English ("en").
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace Engine {

struct Locale {
    // Culture name: a language ("en") or a language and region ("zh-TW").
    std::string code;
    std::string name;
    int index = 0;
};

class Localization {
public:
    // Completes in a later frame, once the locale list is read; the same operation every call.
    static AsyncOperation InitializationOperation();
    static bool IsInitialized();
    static const std::vector<Locale>& AvailableLocales();
    // Null before a locale is selected.
    static const Locale* SelectedLocale();
    // Selects the locale at index; out of range is logged and ignored. Raises the change event.
    static void SetSelectedLocale(int index);
    static Event<const Locale&>& SelectedLocaleChanged();

    // The entry's text in the selected locale (or the first locale when none is selected). A
    // missing table or entry throws ArgumentException with a message naming both.
    static std::string GetString(const std::string& table, const std::string& entry);
    static bool HasEntry(const std::string& table, const std::string& entry);

    // The device's culture ("de-DE"), from LC_ALL, LC_MESSAGES or LANG; settable for tests.
    static std::string CurrentUICulture();
    static void SetCurrentUICulture(const std::string& culture);
    // The device's language as the platform names it ("German"); "English" when unknown.
    static std::string SystemLanguage();

    static void Reset();
};

// A reference to one entry of a string table; content: {"table": "UI", "entry": "Loading"}.
class LocalizedString {
public:
    LocalizedString() = default;
    LocalizedString(std::string table, std::string entry) : table(std::move(table)), entry(std::move(entry)) {}
    std::string table;
    std::string entry;

    bool IsEmpty() const { return table.empty() && entry.empty(); }
    // Resolved synchronously in the selected locale; throws as Localization::GetString does.
    std::string GetLocalizedString() const { return Localization::GetString(table, entry); }
    bool operator==(const LocalizedString& o) const { return table == o.table && entry == o.entry; }

    template <class V>
    void Reflect(V& v) {
        v("table", table);
        v("entry", entry);
    }
};

}  // namespace Engine
