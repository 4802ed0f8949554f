// The localisation files of the content folder: one input as the locale list and as a string
// table, every locale selected in turn and every entry of the table read in it.
#include "FuzzSupport.h"

#include <nlohmann/json.hpp>

#include "engine/loc/Localization.h"

using Engine::Localization;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    Localization::Reset();
    const std::string_view text = Fuzz::Text(data, size);
    Fuzz::WriteScratch("content/localization/locales.json", text);
    Fuzz::WriteScratch("content/localization/F.json", text);
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    const int locales = int(Localization::AvailableLocales().size());
    if (locales < 1) Fuzz::Broken("no locale at all");
    for (int i = 0; i < locales && i < 8; ++i) {
        Localization::SetSelectedLocale(i);
        if (!doc.is_object()) continue;
        int entries = 0;
        for (auto it = doc.begin(); it != doc.end() && entries < 64; ++it, ++entries) {
            if (!Localization::HasEntry("F", it.key())) continue;
            try {
                (void)Localization::GetString("F", it.key());
            } catch (const std::exception&) {
                // An entry without this locale's text is refused by contract.
            }
        }
    }
    return 0;
}
