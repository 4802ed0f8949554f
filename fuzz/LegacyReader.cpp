// The first release's binary object format: the reader alone, then the progress record filled from
// whatever tree it accepted.
#include "FuzzSupport.h"

#include "engine/persist/NrbfReader.h"
#include "engine/persist/NrbfRecord.h"
#include "engine/persist/RecordJson.h"
#include "foundation/progress/GameProgressSave.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Fuzz::FreshEngine(), true);
    (void)quiet;
    std::string error;
    auto document = Engine::Nrbf::Parse(std::span<const uint8_t>(data, size), &error);
    if (!document) {
        if (error.empty()) Fuzz::Broken("a refused file without a reason");
        return 0;
    }
    const Engine::Nrbf::Value& root = document->Root();
    (void)root.Describe();
    if (root.IsNull()) return 0;
    Zephyn::GameProgressSave record;
    Engine::Nrbf::ReadOptions options;
    options.runAfterDeserialize = false;
    if (Engine::Nrbf::ReadRecord(root, record, options, &error)) (void)Engine::RecordJson::ToJson(record);
    return 0;
}
