/*
 * Turns a key release into PNG files. Each enabled size goes through the same steps: check the
 * dimensions, find a camera, render into a temporary target, read the pixels back, encode them and
 * write the file. A shot that cannot be taken is logged and dropped without stopping the sizes
 * after it. The camera's target and the active render texture are borrowed during a shot and must
 * be put back before it ends.
 */
#include "foundation/devtools/ScreenShotTaker.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Render.h"

using namespace Engine;

namespace Zephyn {
namespace {

constexpr LogTag kTag{"ScreenShotTaker"};

bool WriteFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a write that fails only at that point still shows in the
    // stream state tested next. A failed open shows there too.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

void ScreenShotTaker::Update() {
    if (Input::GetKeyUp(KeyCode::Tab)) GrabScreenShot();
}

void ScreenShotTaker::GrabScreenShot() {
    if (iPhone_65) GrabScreenShot("iPhone6.5", 1242, 2688, 1);
    if (iPhone_55) GrabScreenShot("iPhone5.5", 1242, 2208, 1);
    if (iPad) GrabScreenShot("iPad", 2048, 2732, 1);
    // NaN would slip through the range comparisons, so finiteness is tested first. The upper bound
    // is one past the limit because the cast drops the fraction: 16384.9 becomes 16384 and passes,
    // while 0.9 is refused.
    if (custom) {
        // Authored numbers: whole pixels only once they are known to fit.
        if (!std::isfinite(size.x) || !std::isfinite(size.y) || size.x < 1.0f || size.y < 1.0f ||
            size.x >= kMaxSide + 1.0f || size.y >= kMaxSide + 1.0f) {
            Debug::LogWarning(kTag, "custom size must be 1 to " + std::to_string(kMaxSide) + " pixels a side; skipped",
                              this);
        } else {
            GrabScreenShot("custom", static_cast<int>(size.x), static_cast<int>(size.y), 1);
        }
    }
}

void ScreenShotTaker::GrabScreenShot(const std::string& type, int thisWidth, int thisHeight, int thisScale) {
    // Multiplied in 64 bits so that a large size times its scale cannot overflow before the limit
    // is checked. A width of 1242 at scale 2 gives 2484.
    const std::int64_t width = static_cast<std::int64_t>(thisWidth) * thisScale;
    const std::int64_t height = static_cast<std::int64_t>(thisHeight) * thisScale;
    if (thisWidth <= 0 || thisHeight <= 0 || thisScale <= 0 || width > kMaxSide || height > kMaxSide) {
        Debug::LogWarning(kTag, type + ": a shot is 1 to " + std::to_string(kMaxSide) + " pixels a side; skipped", this);
        return;
    }
    Camera* camera = _camera.get() ? _camera.get() : GetComponent<Camera>();
    if (!camera) {
        Debug::LogWarning(kTag, type + ": no camera to render; skipped", this);
        return;
    }
    if (!Camera::CanRenderToTexture()) {
        Debug::Log(kTag, type + ": no window to render in; screenshot skipped", this);
        return;
    }
    const int w = static_cast<int>(width), h = static_cast<int>(height);

    RenderTexture target(w, h, 24);
    target.Create();
    // The target is a local object, so the camera's own target is saved here and restored before
    // any later return; otherwise the camera would keep pointing at a destroyed texture.
    Ref<RenderTexture> previousTarget = camera->targetTexture;
    camera->targetTexture = Ref<RenderTexture>(&target);
    camera->Render();
    RenderTexture* previousActive = RenderTexture::active();
    RenderTexture::SetActive(&target);
    Texture2D shot(w, h, transparentBackground ? TextureFormat::RGBA32 : TextureFormat::RGB24, false);
    // The outcome is only noted here, so that both restores below run whether or not anything was
    // drawn.
    const bool drawn = target.hasPixels();
    if (drawn) shot.ReadPixels(Rect(0, 0, static_cast<float>(w), static_cast<float>(h)), 0, 0);
    camera->targetTexture = previousTarget;
    RenderTexture::SetActive(previousActive);
    if (!drawn) {
        Debug::LogError(kTag, type + ": the camera could not be rendered; no screenshot", this);
        return;
    }

    const std::vector<std::uint8_t> png = ImageConversion::EncodeToPNG(shot);
    if (png.empty()) return;
    const std::string fileName = ScreenShotName(type, w, h);
    std::error_code error;
    if (!path.empty() && !std::filesystem::is_directory(path, error)) {
        // This call sets the error afresh, so one left by the directory lookup does not count as a
        // failure.
        std::filesystem::create_directories(path, error);
        if (error) {
            Debug::LogError(kTag, "Could not make the screenshot folder " + path + ": " + error.message(), this);
            return;
        }
    }
    if (!WriteFile(fileName, png)) {
        Debug::LogError(kTag, "Could not write the screenshot " + fileName, this);
        return;
    }
    Debug::Log("Took screenshot to: " + fileName);
}

std::string ScreenShotTaker::ScreenShotName(const std::string& type, int width, int height) const {
    return ScreenShotName(type, width, height, std::time(nullptr));
}

std::string ScreenShotTaker::ScreenShotName(const std::string& type, int width, int height, std::time_t when) const {
    std::tm local{};
    localtime_r(&when, &local);
    // The stamp takes 19 characters with a four-digit year, so it fits with its terminator.
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Type and size keep the shots of one key release apart even when they share a second, as in
    // "shots/{stamp}_iPad_screen_2048x2732.png" for the folder "shots".
    return path + "/" + stamp + "_" + type + "_screen_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::ScreenShotTaker)
