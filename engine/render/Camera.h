#pragma once
// Camera: the view into the world and the conversions between world, viewport and screen
// points. Viewport points run 0..1 across the camera's rect, screen points are pixels; both have
// their origin at the bottom-left, and the z of a converted point is its depth in world units
// along the camera's forward. The camera's position and rotation count; its scale does not.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector3.h"
#include "engine/render/Texture.h"

namespace Engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
    ZE_OBJECT(Camera, "Engine.Camera", Behaviour)

public:
    bool orthographic = false;
    // Half the view's height in world units (orthographic).
    float orthographicSize = 5.0f;
    // Vertical field of view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // The part of the screen (or target texture) drawn to, 0..1.
    Rect rect{0, 0, 1, 1};
    Color backgroundColor{0, 0, 0, 1};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float depth = 0.0f;
    int cullingMask = -1;
    // Draws into this texture instead of the screen when set.
    Ref<RenderTexture> targetTexture;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("orthographic", orthographic);
        v("orthographicSize", orthographicSize);
        v("fieldOfView", fieldOfView);
        v("nearClipPlane", nearClipPlane);
        v("farClipPlane", farClipPlane);
        v("rect", rect);
        v("backgroundColor", backgroundColor);
        v("clearFlags", clearFlags);
        v("depth", depth);
        v("cullingMask", cullingMask);
        v("targetTexture", targetTexture);
    }

    // The first enabled camera, active in the hierarchy, whose object is tagged "MainCamera"; or null.
    static Camera* main();
    // Every enabled, active camera, in scene order.
    static std::vector<Camera*> allCameras();

    // rect in pixels of the target texture, else of the screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Vector3 WorldToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToWorldPoint(const Vector3& position) const;
    Vector3 WorldToScreenPoint(const Vector3& position) const;
    Vector3 ScreenToWorldPoint(const Vector3& position) const;
    Vector3 ScreenToViewportPoint(const Vector3& position) const;
    Vector3 ViewportToScreenPoint(const Vector3& position) const;

    // World to camera space as the shaders see it (camera looking down -z).
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // Draws one frame now. Into targetTexture when set: with a window, its pixels then hold the
    // picture (the UI overlay is not part of it); headless it is only counted and noted.
    void Render();
    // Whether Render can draw into a target texture (a window back end is running).
    static bool CanRenderToTexture();
    // Raised after each camera's scene is drawn, before the UI; handlers may draw with GL. Only the
    // window back end raises it.
    static Event<Camera*>& onPostRender();
    // Frames drawn on request so far (tests).
    int renderRequests() const { return _renderRequests; }

private:
    // Camera-local coordinates: x right, y up, z forward.
    Vector3 ToLocal(const Vector3& world) const;
    Vector3 ToWorld(const Vector3& local) const;
    int _renderRequests = 0;
};

}  // namespace Engine
