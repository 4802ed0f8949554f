#pragma once
// Debug lines and circles drawn over the scene while developing. The static draw calls add a shape
// and hand it back; a Visualizer placed in the scene ages the shapes late in each frame, drops the
// finished ones, and after each camera's scene draws them all, in its own object's space, with one
// shared alpha-blended material that writes no depth. Nothing in the game calls the draw calls.
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector3.h"

namespace Engine {
class Camera;
class Material;
}  // namespace Engine

namespace Heddlow::Utilities {

class Visualizer : public Engine::Behaviour {
    ZE_OBJECT(Visualizer, "Heddlow.Utilities.Visualizer", Engine::Behaviour)

public:
    class DrawBase {
    public:
        virtual ~DrawBase() = default;
        Engine::Color Color = Engine::Color::white;
        // Seconds of scaled time the shape has been shown.
        float displayTime = 0.0f;
        // Seconds it is shown for.
        float displayDuration = 0.0f;

        // Ends the shape at the next late step.
        void Destroy() { displayDuration = 0.0f; }
        bool IsDone() const { return displayTime >= displayDuration; }
        // Adds this frame's scaled frame time to displayTime.
        void UpdateTime();
        // Gives the shape's quads to GL; only drawn inside a camera's post-render call.
        virtual void Draw() = 0;
    };

    class Line : public DrawBase {
    public:
        // The width across the line, a tenth of what the draw call was given.
        float Thickness = 0.0f;
        std::vector<Engine::Vector3> points;
        // One quad per segment, across the segment and the forward axis, joined to the previous one.
        void Draw() override;
    };

    class Circle : public DrawBase {
    public:
        Engine::Vector3 position;
        // The radius: half the size the draw call was given.
        float size = 0.0f;
        int resolution = 30;
        // One quad per rim segment to the centre, the rim around the up axis.
        void Draw() override;
    };

    // Every shape not yet finished, in the order drawn; empty at first and after an engine reset.
    static std::vector<std::shared_ptr<DrawBase>> drawObjects;
    // The shared material, made on first draw.
    static Engine::Ref<Engine::Material> lineMaterial;

    // thickness is stored as a tenth; a duration of 0 or less lasts one frame (this frame's time).
    static std::shared_ptr<Line> DrawLine(const std::vector<Engine::Vector3>& points, float thickness, float duration,
                                          Engine::Color color);
    // For one frame.
    static std::shared_ptr<Line> DrawLine(Engine::Vector3 start, Engine::Vector3 end, float thickness,
                                          Engine::Color color);
    static std::shared_ptr<Line> DrawLine(Engine::Vector3 start, Engine::Vector3 end, float thickness, float duration,
                                          Engine::Color color);
    // Stays until DrawLineEnd.
    static std::shared_ptr<Line> DrawLineBegin(Engine::Vector3 start, Engine::Vector3 end, float thickness,
                                               Engine::Color color);
    // Null is ignored.
    static void DrawLineEnd(const std::shared_ptr<Line>& line);
    // size is the diameter.
    static std::shared_ptr<Circle> DrawCircle(Engine::Vector3 position, float size, float duration,
                                              Engine::Color color);

    // Draws every shape; the post-render step of each camera.
    void OnPostRender(Engine::Camera* camera);

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    static void CreateLineMaterial();
    int _postRenderToken = 0;
};

}  // namespace Heddlow::Utilities
