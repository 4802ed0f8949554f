#include "engine/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <memory>

#include "engine/backend/sdl/GlRenderer.h"
#include "engine/backend/sdl/GlUiRenderer.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/core/Debug.h"
#include "engine/core/internal/FrameSteps.h"
#include "engine/platform/Haptics.h"

namespace Engine::Sdl {
namespace {

struct Backend {
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GlUiRenderer> ui;
    bool bound = false;
    std::function<void(int, int)> overlay;
};

Backend& B() {
    static Backend b;
    return b;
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

void DrawFrame() {
    Backend& b = B();
    if (!b.window || !b.renderer) return;
    b.window->ApplyScreenRequests();
    b.renderer->Render(b.window->drawableWidth(), b.window->drawableHeight());
    b.window->SwapBuffers();
}

}  // namespace

bool VideoAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return true;
}

bool StartWindowed(const WindowOptions& options) {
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
    Debug::Log(LogTag{"Window"}, std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) +
                                     " on " + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    b.ui = std::make_unique<GlUiRenderer>();
    if (!b.ui->Init()) b.ui.reset();  // the world still draws without the UI
    InstallOverlay();
    SdlInput::Start(b.window->handle());
    FrameSteps::Bind(FrameStep::BackendPump, &PumpEvents);
    FrameSteps::Bind(FrameStep::BackendDraw, &DrawFrame);
    b.bound = true;
    Haptics::SetDevice([](HapticPattern pattern) { SdlInput::PlayPattern(pattern); });
    return true;
}

void Shutdown() {
    Backend& b = B();
    if (b.bound) {
        FrameSteps::Bind(FrameStep::BackendPump, nullptr);
        FrameSteps::Bind(FrameStep::BackendDraw, nullptr);
        Haptics::SetDevice(nullptr);
        b.bound = false;
    }
    SdlInput::Stop();
    b.ui.reset();
    b.renderer.reset();  // needs the GL context, so before the window
    b.window.reset();
}

bool IsRunning() { return B().window != nullptr; }

void PumpEvents() {
    Backend& b = B();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        SdlInput::HandleEvent(event);
        if (b.window) b.window->HandleEvent(event);
    }
}

void SetOverlay(std::function<void(int, int)> overlay) {
    B().overlay = std::move(overlay);
    InstallOverlay();
}

SdlWindow* Window() { return B().window.get(); }
GlRenderer* Renderer() { return B().renderer.get(); }

}  // namespace Engine::Sdl
