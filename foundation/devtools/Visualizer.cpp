/*
 * Keeps a static list of shapes that the draw calls append to and that enabled components age in
 * LateUpdate and draw in immediate mode after a camera has rendered. The list and the material are
 * shared by all instances. The caller and the list both own a shape, so its fields can still be
 * changed while it is shown.
 */
#include "foundation/devtools/Visualizer.h"

#include <algorithm>
#include <cmath>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/render/Render.h"

using namespace Engine;

namespace Heddlow::Utilities {

std::vector<std::shared_ptr<Visualizer::DrawBase>> Visualizer::drawObjects;
Ref<Material> Visualizer::lineMaterial;

namespace {

// The blend numbers of source alpha over one minus source alpha.
constexpr int kBlendSrcAlpha = 5;
constexpr int kBlendOneMinusSrcAlpha = 10;

// Statics outlive an engine reset, so the hook empties them by hand. The constant exists so that
// the registration runs during static initialisation.
const int kResetHook = Runtime::AddResetHook([] {
    Visualizer::drawObjects.clear();
    Visualizer::lineMaterial.Reset();
});

std::shared_ptr<Visualizer::Line> AddLine(std::vector<Vector3> points, float thickness, float duration, Color color) {
    auto line = std::make_shared<Visualizer::Line>();
    line->points = std::move(points);
    // A thickness of 5 is stored as 0.5, and Draw then reaches 0.25 to either side of the line.
    line->Thickness = thickness / 10.0f;
    line->displayDuration = duration;
    line->Color = color;
    Visualizer::drawObjects.push_back(line);
    return line;
}

}  // namespace

void Visualizer::DrawBase::UpdateTime() { displayTime += Time::deltaTime(); }

void Visualizer::Line::Draw() {
    if (points.size() < 2) return;
    GL::Begin(GL::QUADS);
    GL::Color(Color);
    Vector3 previousLeft, previousRight;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vector3 a = points[i], b = points[i + 1];
        // The cross product with forward points sideways in the XY plane: a segment along +x with
        // Thickness 0.5 gets the offset (0, -0.25, 0).
        const Vector3 across = Vector3::Cross((b - a).normalized(), Vector3::forward).normalized() * (Thickness * 0.5f);
        if (i > 0) {
            // Fills the wedge between the previous segment's end and this one's start.
            GL::Vertex(previousLeft);
            GL::Vertex(previousRight);
            GL::Vertex(a + across);
            GL::Vertex(a - across);
        }
        GL::Vertex(a - across);
        GL::Vertex(a + across);
        GL::Vertex(b + across);
        GL::Vertex(b - across);
        // Kept for the joint that the next segment emits before its own quad.
        previousLeft = b - across;
        previousRight = b + across;
    }
    GL::End();
}

void Visualizer::Circle::Draw() {
    if (resolution <= 0) return;
    GL::Begin(GL::QUADS);
    GL::Color(Color);
    auto rim = [&](int k) {
        // With the default 30 slices a step is 12 degrees. The last slice ends at k equal to
        // resolution, a full turn, which closes the disc.
        const float a = 2.0f * Mathf::PI * static_cast<float>(k) / static_cast<float>(resolution);
        return position + Vector3(std::cos(a), 0.0f, std::sin(a)) * size;
    };
    for (int k = 0; k < resolution; ++k) {
        GL::Vertex(rim(k));
        GL::Vertex(rim(k + 1));
        // The centre is given twice because a quad needs four vertices; the shape collapses to a
        // triangle.
        GL::Vertex(position);
        GL::Vertex(position);
    }
    GL::End();
}

std::shared_ptr<Visualizer::Line> Visualizer::DrawLine(const std::vector<Vector3>& points, float thickness,
                                                       float duration, Color color) {
    return AddLine(points, thickness, duration <= 0.0f ? Time::deltaTime() : duration, color);
}

std::shared_ptr<Visualizer::Line> Visualizer::DrawLine(Vector3 start, Vector3 end, float thickness, Color color) {
    return DrawLine({start, end}, thickness, 0.0f, color);
}

std::shared_ptr<Visualizer::Line> Visualizer::DrawLine(Vector3 start, Vector3 end, float thickness, float duration,
                                                       Color color) {
    return DrawLine({start, end}, thickness, duration, color);
}

std::shared_ptr<Visualizer::Line> Visualizer::DrawLineBegin(Vector3 start, Vector3 end, float thickness, Color color) {
    // The largest float stands for no end, so the line stays until its duration is zeroed or the
    // list is reset.
    return AddLine({start, end}, thickness, std::numeric_limits<float>::max(), color);
}

void Visualizer::DrawLineEnd(const std::shared_ptr<Line>& line) {
    if (line) line->Destroy();
}

std::shared_ptr<Visualizer::Circle> Visualizer::DrawCircle(Vector3 position, float size, float duration, Color color) {
    auto circle = std::make_shared<Circle>();
    circle->position = position;
    circle->size = size * 0.5f;
    // Taken as given, unlike in DrawLine: with 0 or less the circle is already done at the next
    // late step.
    circle->displayDuration = duration;
    circle->Color = color;
    drawObjects.push_back(circle);
    return circle;
}

void Visualizer::CreateLineMaterial() {
    // Tested through the reference, so a material is made again after a reset has cleared it.
    if (lineMaterial.get()) return;
    Material* material = Material::Create("Hidden/Internal-Colored", "Visualizer lines");
    material->SetInt("_SrcBlend", kBlendSrcAlpha);
    material->SetInt("_DstBlend", kBlendOneMinusSrcAlpha);
    // Without culling the flat quads show from both sides, whatever their winding.
    material->SetInt("_Cull", 0);
    material->SetInt("_ZWrite", 0);
    lineMaterial = Ref<Material>(material);
}

void Visualizer::OnPostRender(Camera*) {
    if (drawObjects.empty()) return;
    CreateLineMaterial();
    // The pass must be set before the shapes send their vertices, as GL draws with the current
    // pass.
    lineMaterial->SetPass(0);
    GL::PushMatrix();
    // Shape coordinates are local to this object. The push and pop around the drawing keep its
    // matrix from affecting what is drawn later.
    GL::MultMatrix(transform()->localToWorldMatrix());
    for (const auto& shape : drawObjects) shape->Draw();
    GL::PopMatrix();
}

// The token is what OnDisable needs to take this same handler off again.
void Visualizer::OnEnable() { _postRenderToken = Camera::onPostRender().Add(this, &Visualizer::OnPostRender); }

void Visualizer::OnDisable() { Camera::onPostRender().Remove(_postRenderToken); }

void Visualizer::LateUpdate() {
    // Finished shapes go before the rest are aged. A line of one 0.02 second frame is kept at time
    // 0, aged to 0.02, drawn, and dropped at the next late step; ageing first would drop it
    // undrawn.
    std::erase_if(drawObjects, [](const std::shared_ptr<DrawBase>& shape) { return shape->IsDone(); });
    for (const auto& shape : drawObjects) shape->UpdateTime();
}

}  // namespace Heddlow::Utilities

ZE_REGISTER(Heddlow::Utilities::Visualizer)
