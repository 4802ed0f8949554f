// Debug shapes: what the draw calls store, how long shapes live on stepped frames, and the quads
// they give a camera's post-render call.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "foundation/devtools/Visualizer.h"

using namespace Engine;
using Heddlow::Utilities::Visualizer;

namespace {

constexpr float kDt = 0.125f;

class VisualizerTest : public Testing::WorldTest {
protected:
    void SetUp() override {
        GameObject* go = world.Create("Visualizer");
        // Kept away from the origin so that a test can tell the visualizer's own space from world
        // space.
        go->transform()->SetPosition(Vector3(10, 0, 0));
        visualizer = go->AddComponent<Visualizer>();
        camera = world.Create("Camera")->AddComponent<Camera>();
    }
    // What the window back end would draw over the camera's scene.
    std::vector<GLBatch> PostRender() {
        // Raises the post-render event for the camera inside a recording and returns the batches
        // issued meanwhile. The frame itself is not stepped, so no shape ages through this call.
        return GL::Record([this] { Camera::onPostRender().Invoke(camera); });
    }
    Visualizer* visualizer = nullptr;
    Camera* camera = nullptr;
};

TEST_F(VisualizerTest, DrawCallsStoreATenthOfTheThicknessHalfTheSizeAndTheirDuration) {
    // A negative or omitted duration takes the current frame's time, so one frame of known length
    // has to run first.
    world.Step(kDt);
    const auto line = Visualizer::DrawLine({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 5.0f, 2.0f, Color::red);
    EXPECT_FLOAT_EQ(line->Thickness, 0.5f);
    EXPECT_FLOAT_EQ(line->displayDuration, 2.0f);
    EXPECT_EQ(line->Color, Color::red);
    EXPECT_FLOAT_EQ(Visualizer::DrawLine({0, 0, 0}, {1, 0, 0}, 1.0f, -3.0f, Color::red)->displayDuration, kDt)
        << "a duration below 0 becomes this frame's time";
    EXPECT_FLOAT_EQ(Visualizer::DrawLine({0, 0, 0}, {1, 0, 0}, 1.0f, Color::red)->displayDuration, kDt);
    // The largest float stands for no end: such a line stays until DrawLineEnd is called for it.
    EXPECT_EQ(Visualizer::DrawLineBegin({0, 0, 0}, {1, 0, 0}, 1.0f, Color::red)->displayDuration,
              std::numeric_limits<float>::max());
    const auto circle = Visualizer::DrawCircle({1, 2, 3}, 4.0f, 1.0f, Color::green);
    EXPECT_FLOAT_EQ(circle->size, 2.0f);
    EXPECT_EQ(circle->resolution, 30);
    // Four lines and one circle. The list is static, so the count also depends on it being empty
    // when the test starts.
    EXPECT_EQ(Visualizer::drawObjects.size(), 5u);
}

TEST_F(VisualizerTest, ShapesLiveForTheirDurationAndALineWithoutOneForOneFrame) {
    world.Step(kDt);
    const auto once = Visualizer::DrawLine({0, 0, 0}, {1, 0, 0}, 1.0f, Color::white);
    const auto half = Visualizer::DrawCircle({0, 0, 0}, 1.0f, 0.5f, Color::white);
    const auto held = Visualizer::DrawLineBegin({0, 0, 0}, {1, 0, 0}, 1.0f, Color::white);
    // The test's own shared pointers keep the shapes in existence, so being alive is judged by
    // membership of the list and not by the pointer.
    auto alive = [](const std::shared_ptr<Visualizer::DrawBase>& shape) {
        return std::find(Visualizer::drawObjects.begin(), Visualizer::drawObjects.end(), shape) !=
               Visualizer::drawObjects.end();
    };
    // Made between frames, they are first drawn in the next one.
    world.Step(kDt);
    EXPECT_TRUE(alive(once));
    world.Step(kDt);
    EXPECT_FALSE(alive(once)) << "a line without a duration lives through one frame only";
    EXPECT_TRUE(alive(half));
    // These are the third and fourth frames since the circle was made, and 4 * 0.125 s is exactly
    // its 0.5 s.
    world.StepFrames(2, kDt);
    EXPECT_TRUE(alive(half)) << "shown for its 0.5 s, it goes at the next late step";
    world.Step(kDt);
    EXPECT_FALSE(alive(half));
    world.StepFrames(20, kDt);
    EXPECT_TRUE(alive(held));
    Visualizer::DrawLineEnd(held);
    world.Step(kDt);
    EXPECT_FALSE(alive(held));
    EXPECT_TRUE(Visualizer::drawObjects.empty());
}

TEST_F(VisualizerTest, ALineIsAQuadPerSegmentWithJoinsInTheVisualizersSpace) {
    // A thickness of 10 is stored as 1, which puts each edge 0.5 to either side of the line.
    Visualizer::DrawLine({{0, 0, 0}, {2, 0, 0}, {2, 3, 0}}, 10.0f, 1.0f, Color(1, 0, 0, 0.5f));
    const auto batches = PostRender();
    ASSERT_EQ(batches.size(), 1u);
    const GLBatch& b = batches[0];
    EXPECT_EQ(b.mode, GL::QUADS);
    // The object's offset is carried by the batch's matrix alone; the vertices expected below stay
    // in the visualizer's local space and do not contain the 10.
    EXPECT_EQ(b.matrix.MultiplyPoint3x4(Vector3::zero), Vector3(10, 0, 0)) << "the visualiser object's space";
    EXPECT_EQ(b.srcBlend, 5);
    EXPECT_EQ(b.dstBlend, 10);
    EXPECT_EQ(b.cull, 0);
    EXPECT_FALSE(b.zWrite);
    ASSERT_NE(Visualizer::lineMaterial.get(), nullptr);
    EXPECT_EQ(Visualizer::lineMaterial->shader, "Hidden/Internal-Colored");

    // Width 1 across each segment and the forward axis: the first runs along x, the second along y.
    const std::vector<Vector3> expected = {
        {0, 0.5f, 0}, {0, -0.5f, 0}, {2, -0.5f, 0}, {2, 0.5f, 0},  // first segment
        {2, 0.5f, 0}, {2, -0.5f, 0}, {2.5f, 0, 0}, {1.5f, 0, 0},  // join to the second
        {1.5f, 0, 0}, {2.5f, 0, 0}, {2.5f, 3, 0}, {1.5f, 3, 0},   // second segment
    };
    // Two segments and one join at four vertices each make 12. The size is asserted because the
    // loop indexes both lists.
    ASSERT_EQ(b.vertices.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(b.vertices[i].position, expected[i]), 0.0f, 1e-5f) << "vertex " << i;
        EXPECT_EQ(b.vertices[i].color, Color(1, 0, 0, 0.5f));
    }
}

TEST_F(VisualizerTest, ACircleIsThirtyWedgesAroundTheUpAxis) {
    const Vector3 centre(1, 2, 3);
    Visualizer::DrawCircle(centre, 4.0f, 1.0f, Color::green);
    const auto batches = PostRender();
    ASSERT_EQ(batches.size(), 1u);
    const auto& v = batches[0].vertices;
    // Each wedge is a quad with two rim points followed by the centre twice, so it collapses to a
    // triangle. A size of 4 is a diameter, hence the radius of 2 checked below.
    ASSERT_EQ(v.size(), 30u * 4u);
    for (size_t q = 0; q < 30; ++q) {
        for (size_t k : {0u, 1u}) {
            const Vector3 rim = v[q * 4 + k].position;
            EXPECT_NEAR(rim.y, centre.y, 1e-5f);
            EXPECT_NEAR(Vector3::Distance(rim, centre), 2.0f, 1e-4f);
        }
        EXPECT_EQ(v[q * 4 + 2].position, centre);
        EXPECT_EQ(v[q * 4 + 3].position, centre);
        // The remainder closes the ring: the second rim point of wedge 29 must meet the first of
        // wedge 0.
        EXPECT_NEAR(Vector3::Distance(v[q * 4 + 1].position, v[((q + 1) % 30) * 4].position), 0.0f, 1e-4f)
            << "neighbouring wedges share a rim point";
    }
}

TEST_F(VisualizerTest, NothingIsDrawnOutsideAPostRenderCallOrWhileTheVisualizerIsOff) {
    Visualizer::DrawCircle({0, 0, 0}, 1.0f, 10.0f, Color::white);
    visualizer->OnPostRender(camera);  // outside a recording: GL keeps nothing
    EXPECT_TRUE(GL::Record([] {}).empty());
    // Switching off stops the drawing but keeps the shape in the list, so it appears again as soon
    // as the component is back on.
    visualizer->SetEnabled(false);
    EXPECT_TRUE(PostRender().empty());
    visualizer->SetEnabled(true);
    EXPECT_EQ(PostRender().size(), 1u);
}

}  // namespace
