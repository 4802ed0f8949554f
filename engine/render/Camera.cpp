/*
 * Converts points between world, viewport and screen space and draws into textures on request.
 * World points pass through camera-local space, are divided by the view's half extents at their
 * depth, and become pixels through pixelRect, which also supplies the aspect for both projections.
 * Render hands the drawing to a function installed through RenderBackend, whose storage lives here
 * beside the post-render event.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Screen.h"
#include "engine/render/internal/RenderBackend.h"

namespace Engine {

ZE_REGISTER(Camera)

Camera* Camera::main() {
    for (Camera* c : Object::FindObjectsOfType<Camera>())
        if (c->enabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Object::FindObjectsOfType<Camera>())
        if (c->enabled()) out.push_back(c);
    return out;
}

Rect Camera::pixelRect() const {
    float w, h;
    if (RenderTexture* t = targetTexture.get()) {
        w = static_cast<float>(t->width);
        h = static_cast<float>(t->height);
    } else {
        w = static_cast<float>(Screen::width());
        h = static_cast<float>(Screen::height());
    }
    // The viewport rect is clipped to the target, as drawing would clip it.
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    // The edges are clamped, not the size: x = -0.25 with width 1 spans 0 to 0.75, three quarters
    // of the target's width.
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    return Rect(x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h);
}

// Rounded, because a float product just under a whole number would lose a pixel if truncated.
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::ToLocal(const Vector3& world) const {
    const Transform* t = transform();
    // The offset comes off before the rotation is undone, the reverse of ToWorld's order.
    return Quaternion::Inverse(t->rotation()) * (world - t->position());
}

Vector3 Camera::ToWorld(const Vector3& local) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& position) const {
    Vector3 l = ToLocal(position);
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // A point on the camera plane has no projection; it maps to the centre rather than infinity.
        if (Mathf::Approximately(l.z, 0.0f)) return {0.5f, 0.5f, l.z};
        // At 60 degrees and depth 10 this is 10 * tan(30 degrees), about 5.77. Behind the camera
        // both half extents turn negative, so the point comes out mirrored through the centre; the
        // negative z in the result tells the caller.
        halfH = l.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    }
    halfW = halfH * aspect();
    // Catches an orthographicSize of zero or a view without width, which would divide by zero
    // below.
    if (halfH == 0.0f || halfW == 0.0f) return {0.5f, 0.5f, l.z};
    // A point on the right edge has l.x equal to halfW and maps to 1; one on the axis maps to 0.5.
    return {0.5f + 0.5f * l.x / halfW, 0.5f + 0.5f * l.y / halfH, l.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& position) const {
    // position.z is the distance ahead of the camera. With z = 0 a perspective view has no extent,
    // so every viewport point gives the camera's own position.
    float halfH = orthographic ? orthographicSize : position.z * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    float halfW = halfH * aspect();
    Vector3 l{(position.x * 2.0f - 1.0f) * halfW, (position.y * 2.0f - 1.0f) * halfH, position.z};
    return ToWorld(l);
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& position) const {
    Rect r = pixelRect();
    return {r.x + position.x * r.width, r.y + position.y * r.height, position.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& position) const {
    Rect r = pixelRect();
    float vx = r.width > 0 ? (position.x - r.x) / r.width : 0.0f;
    float vy = r.height > 0 ? (position.y - r.y) / r.height : 0.0f;
    return {vx, vy, position.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& position) const {
    return ViewportToScreenPoint(WorldToViewportPoint(position));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& position) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(position));
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    Matrix4x4 cameraToWorld = Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one);
    // Flipping z after the inverse turns z-forward local space into the shaders' view: a point 5
    // units ahead ends up at z = -5.
    return Matrix4x4::Scale(Vector3(1, 1, -1)) * cameraToWorld.inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        float halfW = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfW, halfW, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

void Camera::Render() {
    // Counted before the early returns, so requests without a target or a renderer count too.
    ++_renderRequests;
    RenderTexture* t = targetTexture.get();
    if (!t) return;
    t->NoteWrite();
    const RenderBackend::OffscreenRenderer& draw = RenderBackend::offscreenRenderer();
    if (!draw || t->width <= 0 || t->height <= 0) return;
    std::vector<Color32> pixels;
    // If drawing fails or yields the wrong number of pixels, the texture keeps the pixels it had.
    if (draw(*this, t->width, t->height, pixels) &&
        pixels.size() == static_cast<size_t>(t->width) * static_cast<size_t>(t->height))
        RenderBackend::StorePixels(*t, std::move(pixels));
}

bool Camera::CanRenderToTexture() { return static_cast<bool>(RenderBackend::offscreenRenderer()); }

Event<Camera*>& Camera::onPostRender() {
    static Event<Camera*> event;
    return event;
}

namespace {
const int kResetHook = Runtime::AddResetHook([] { Camera::onPostRender().Clear(); });

// A function-local static, so a renderer can be installed whatever the order of static
// initialisation.
RenderBackend::OffscreenRenderer& Offscreen() {
    static RenderBackend::OffscreenRenderer renderer;
    return renderer;
}
}  // namespace

void RenderBackend::SetOffscreenRenderer(OffscreenRenderer renderer) { Offscreen() = std::move(renderer); }
const RenderBackend::OffscreenRenderer& RenderBackend::offscreenRenderer() { return Offscreen(); }
void RenderBackend::StorePixels(RenderTexture& texture, std::vector<Color32> pixels) { texture._pixels = std::move(pixels); }

}  // namespace Engine
