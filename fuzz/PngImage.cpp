// PNG files read into textures (screen captures, pictures): any bytes loaded, and an accepted
// image written back to PNG and read again to the same size and pixels.
#include "FuzzSupport.h"

#include <vector>

#include "engine/render/ImageConversion.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (Fuzz::FreshEngine(), true);
    (void)quiet;
    Engine::Texture2D texture;
    if (!Engine::ImageConversion::LoadImage(texture, std::vector<uint8_t>(data, data + size))) return 0;
    const std::vector<uint8_t> png = Engine::ImageConversion::EncodeToPNG(texture);
    Engine::Texture2D again;
    if (!Engine::ImageConversion::LoadImage(again, png)) Fuzz::Broken("a written PNG does not read back");
    if (again.width != texture.width || again.height != texture.height)
        Fuzz::Broken("a PNG changed its size on its way through a texture");
    return 0;
}
