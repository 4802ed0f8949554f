// The save records' JSON: the progress record and the settings record read from any text, and
// what was read written and read again to the same text.
#include "FuzzSupport.h"

#include "engine/persist/RecordJson.h"
#include "foundation/progress/GameProgressSave.h"
#include "foundation/settings/GameSettingsHandler.h"

namespace {
template <class T>
void RoundTrip(std::string_view text) {
    T record;
    try {
        Engine::RecordJson::FromJsonOverwrite(text, record);
    } catch (const std::exception&) {
        return;
    }
    const std::string first = Engine::RecordJson::ToJson(record);
    T again;
    try {
        Engine::RecordJson::FromJsonOverwrite(first, again);
    } catch (const std::exception& e) {
        Fuzz::Broken(std::string("a written record does not read back: ") + e.what() + "\n" + first);
    }
    const std::string second = Engine::RecordJson::ToJson(again);
    if (second != first) Fuzz::Broken("a record changed on its way through its text:\n" + first + "\n" + second);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Fuzz::FreshEngine(), true);
    (void)quiet;
    const std::string_view text = Fuzz::Text(data, size);
    RoundTrip<Zephyn::GameProgressSave>(text);
    RoundTrip<Zephyn::GameSettingsHandler::ZephynSettings>(text);
    return 0;
}
