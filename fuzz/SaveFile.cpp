// A progress save as the game loads it at start: whatever bytes sit in the data folder under its
// name, through every reader (compressed JSON, plain JSON, the first release's binary form), the
// set-aside of a file no reader takes, and the rewrite of an accepted old one.
#include "FuzzSupport.h"

#include "engine/persist/RecordJson.h"
#include "foundation/progress/GameProgressSave.h"
#include "foundation/save/SaveGameHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::FreshEngine();
    Heddlow::SaveGameHandler::ClearCache();
    const std::string name = "FuzzProgress";
    Fuzz::WriteScratch("data/" + Heddlow::SaveGameHandler::GetFileName(name), Fuzz::Text(data, size));
    try {
        auto record = Heddlow::SaveGameHandler::Load<Zephyn::GameProgressSave>(name, nullptr);
        if (!record) Fuzz::Broken("Load answered null");
        // Whatever was read must be writable again.
        (void)Engine::RecordJson::ToJson(*record);
    } catch (const std::exception&) {
        // I/O errors reach the caller by contract; a file in the way is not one of them here.
    }
    return 0;
}
