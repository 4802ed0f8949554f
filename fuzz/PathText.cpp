// Path texts: whatever parses prints as a text that parses back to the same path, and a path made
// relative is relative.
#include "FuzzSupport.h"

#include "foundation/save/paths/SPath.h"

using SimpleIO::SlashMode;
using SimpleIO::SPath;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(Fuzz::Text(data, size));
    auto [path, ok] = SPath::TryParse(text);
    if (!ok) return 0;
    for (SlashMode mode : {SlashMode::Forward, SlashMode::Backward}) {
        const std::string printed = path.ToString(mode);
        auto [again, parsedAgain] = SPath::TryParse(printed);
        if (!parsedAgain || again != path || again.IsRelative() != path.IsRelative())
            Fuzz::Broken("\"" + text + "\" prints as \"" + printed + "\", which reads back as \"" +
                         (parsedAgain ? again.ToString(mode) : std::string("nothing")) + "\"");
    }
    if (!path.IsRelative()) {
        try {
            if (!path.MakeRelative().IsRelative()) Fuzz::Broken("\"" + text + "\" made relative is absolute");
        } catch (const std::exception&) {
        }
    }
    // These refuse some paths (the parent of an empty path) by throwing, as documented.
    try {
        (void)path.Parent();
        (void)path.FileNameWithoutExtension();
        (void)path.ExtensionWithDot();
    } catch (const Engine::Exception&) {
    }
    return 0;
}
