#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/backend/sdl/DisplayWatch.h"
#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/GlUiRenderer.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/input/Cursor.h"
#include "engine/platform/Haptics.h"
#include "engine/render/internal/RenderBackend.h"

namespace Engine::Sdl {
namespace {

constexpr LogTag kWindow{"Window"};

struct Backend {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GlUiRenderer> ui;
    bool running = false;
    // The display went away: the window and the GL objects stay as they are, never touched again.
    bool displayLost = false;
    std::function<void(int, int)> overlay;
};

// Never destroyed: whatever ends the process, static destruction must not reach GL after its
// context is gone.
Backend& B() {
    static Backend* b = new Backend;
    return *b;
}

// The UI layer first, then whatever overlay the game set on top of it.
void InstallOverlay() {
    Backend& b = B();
    if (!b.renderer) return;
    b.renderer->SetOverlay([](int width, int height) {
        Backend& b = B();
        if (b.ui) b.ui->Draw(width, height);
        if (b.overlay) b.overlay(width, height);
    });
}

// The game's wish for the system pointer, asked of SDL each frame so nothing else can undo it unseen.
void ApplyCursor() {
    const int wanted = Cursor::visible() ? SDL_ENABLE : SDL_DISABLE;
    if (SDL_ShowCursor(SDL_QUERY) != wanted) SDL_ShowCursor(wanted);
}

bool RenderOffscreen(Camera& camera, int width, int height, std::vector<Color32>& pixels) {
    Backend& b = B();
    if (!b.running || b.displayLost || !b.renderer) return false;
    return b.renderer->RenderCameraToTarget(camera, width, height, pixels);
}

void DrawFrame() {
    Backend& b = B();
    if (!b.running || b.displayLost || !b.window || !b.renderer) return;
    ApplyCursor();
    b.window->ApplyScreenRequests();
    b.renderer->Render(b.window->drawableWidth(), b.window->drawableHeight());
    b.window->SwapBuffers();
}

}  // namespace

bool VideoAvailable() {
    // Only the environment is asked: a probing connection that closes at once can make a bare X
    // server reset just as the window connects.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    return set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY");
}

bool StartWindowed(const WindowOptions& options) {
    if (B().displayLost) return false;
    Shutdown();
    Backend& b = B();
    b.window = std::make_unique<SdlWindow>();
    if (!b.window->Open(options)) {
        Shutdown();
        return false;
    }
    b.renderer = std::make_unique<GlRenderer>();
    if (!b.renderer->Init()) {
        Shutdown();
        return false;
    }
    Debug::Log(kWindow, std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                            reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    b.ui = std::make_unique<GlUiRenderer>();
    if (!b.ui->Init()) b.ui.reset();  // the world still draws without the UI
    InstallOverlay();
    SdlInput::Start(b.window->handle());
    DisplayWatch::Watch(b.window->handle());
    FrameSteps::Bind(FrameStep::BackendPump, &PumpEvents);
    FrameSteps::Bind(FrameStep::BackendDraw, &DrawFrame);
    b.running = true;
    Haptics::SetDevice([](HapticPattern pattern) { SdlInput::PlayPattern(pattern); });
    RenderBackend::SetOffscreenRenderer(&RenderOffscreen);
    return true;
}

void Shutdown() {
    Backend& b = B();
    if (b.running) {
        FrameSteps::Bind(FrameStep::BackendPump, nullptr);
        FrameSteps::Bind(FrameStep::BackendDraw, nullptr);
        Haptics::SetDevice(nullptr);
        RenderBackend::SetOffscreenRenderer(nullptr);
        b.running = false;
    }
    SdlInput::Stop();
    if (b.displayLost) return;
    DisplayWatch::Stop();
    b.ui.reset();
    b.renderer.reset();  // needs the GL context, so before the window
    b.window.reset();
}

bool IsRunning() { return B().running; }

void PumpEvents() {
    Backend& b = B();
    if (!b.displayLost) {
        SDL_Event event;
        while (!DisplayWatch::Lost() && SDL_PollEvent(&event)) {
            SdlInput::HandleEvent(event);
            if (b.window) b.window->HandleEvent(event);
        }
    }
    if (DisplayWatch::Lost() && b.running && !b.displayLost) {
        b.displayLost = true;
        Debug::LogWarning(kWindow, "the display went away; quitting");
        if (!Application::quitRequested()) Application::Quit(1);
    }
}

void SetOverlay(std::function<void(int, int)> overlay) {
    B().overlay = std::move(overlay);
    InstallOverlay();
}

SdlWindow* Window() { return B().running ? B().window.get() : nullptr; }
GlRenderer* Renderer() { return B().running ? B().renderer.get() : nullptr; }

}  // namespace Engine::Sdl
