// The gamepad selection of a puzzle: which entry the shoulder buttons select, the stick going to
// the selected object, the index staying with the object as entries come and go, and the
// highlight's flights on stepped frames.
#include <gtest/gtest.h>

#include <memory>

#include "BlocksFixture.h"
#include "engine/core/Random.h"
#include "puzzle/blocks/JoyPadSelectedObjectHilight.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"

using namespace BlocksTest;
using B = XPlatButton;
using Zephyn::PuzzleBlocks::IInteractivePuzzleObject;
using Zephyn::PuzzleBlocks::JoyPadSelectedObjectHilight;

namespace {

// An interactive object that writes what the selection tells it.
class FakeInteractive : public Engine::Behaviour, public IInteractivePuzzleObject {
    ZE_OBJECT(FakeInteractive, "BlocksTest.FakeInteractive", Engine::Behaviour)

public:
    // All objects of a test write into one string, so it also shows the order of calls between
    // them, such as "a- c+ " when the selection changes hands.
    std::shared_ptr<std::string> trace;
    std::string label;
    // Zero means that the object has no box, and the highlight then does not fly to it.
    float box = 0.0f;

    float GetSelectionBoxSize() override { return box; }
    Engine::Transform* ThisTransform() override { return transform(); }
    void LeftStick(Vector2 direction) override {
        // A zero direction is left out, so the trace holds real stick movement and not a stick at
        // rest.
        if (direction != Vector2()) *trace += label + " stick ";
    }
    void SetSelected(bool state) override { *trace += label + (state ? "+ " : "- "); }
};

class Selection : public BlocksWorld {
protected:
    void SetUp() override {
        BlocksWorld::SetUp();
        p = MakePathPuzzle(planet, "Puzzle", {"S...."});
        GameObject* hilightObject = world.Create("Hilight", p.object()->transform());
        hilight = hilightObject->AddComponent<JoyPadSelectedObjectHilight>();
        hilight->gfxObject = world.Create("Hilight gfx", hilightObject->transform());
        // With a linear curve the progress of a flight equals its share of the time, so the tests
        // can work out positions half way.
        hilight->selectMoveCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        for (int i = 0; i < 4; ++i)
            hilight->cornerRenderers.emplace_back(
                world.Create("Corner", hilightObject->transform())->AddComponent<Engine::VisualEffect>());
        p.selection->selectedObjectHilight = hilight;
        SetUpPuzzles(planet);
        Current(p);
    }
    FakeInteractive* Add(const std::string& label, float box, Vector3 at) {
        GameObject* go = world.Create(label, p.object()->transform());
        go->transform()->SetLocalPosition(at);
        auto* f = go->AddComponent<FakeInteractive>();
        f->trace = trace;
        f->label = label;
        f->box = box;
        // The index -1 appends the entry. The path is already entry 0, so the first object added
        // becomes 1 and the second 2.
        p.selection->RegisterInteractivePuzzleObject(f, -1);
        return f;
    }
    // One corner stands for all four. The property name must match, letter for letter, the one the
    // highlight sets.
    float Corner() const { return hilight->cornerRenderers[0]->GetFloat("BoxOfset"); }
    Vector3 HilightAt() const { return hilight->transform()->position(); }
    bool Shown() const { return hilight->gfxObject->activeSelf(); }
    // The planet's puzzles drift a little from frame to frame, so world positions read at the end of
    // a frame may differ from those the highlight's update read by that much.
    static void ExpectNearVec(const Vector3& a, const Vector3& b, float eps = 0.02f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    PathPuzzle p;
    JoyPadSelectedObjectHilight* hilight = nullptr;
    std::shared_ptr<std::string> trace = std::make_shared<std::string>();
};

TEST_F(Selection, ShoulderButtonSequencesSelectEntries) {
    struct Press {
        B button;
        bool pressed;
    };
    struct Case {
        const char* what;
        int others;
        std::vector<Press> presses;
        std::vector<int> indices;  // after each press
        const char* trace;
    };
    // Interactive1 selects entry 1 and Interactive2 entry 2, or the last one if there are fewer; a
    // release goes back to entry 0. In the three-entry case the second press of Interactive1
    // writes nothing because a is already selected, and Primary leaves index 2 as it is.
    const Case cases[] = {
        {"the path alone ignores the buttons", 0, {{B::Interactive1, true}, {B::Interactive2, true}}, {-1, -1}, ""},
        {"two entries: Interactive2 is clamped to the last",
         1,
         {{B::Interactive2, true}, {B::Interactive2, false}},
         {1, 0},
         "a+ a- "},
        {"three entries",
         2,
         {{B::Interactive1, true}, {B::Interactive1, true}, {B::Interactive1, false}, {B::Interactive2, true},
          {B::Primary, true}, {B::Interactive2, false}},
         {1, 1, 0, 2, 2, 0},
         "a+ a- b+ b- "},
        {"one button's release while the other is held returns to the path",
         2,
         {{B::Interactive1, true}, {B::Interactive2, true}, {B::Interactive1, false}},
         {1, 2, 0},
         "a+ a- b+ b- "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace->clear();
        std::vector<FakeInteractive*> added;
        const char* labels[] = {"a", "b"};
        for (int i = 0; i < c.others; ++i) added.push_back(Add(labels[i], 0.0f, Vector3(float(i), 0.0f, 1.0f)));
        std::vector<int> seen;
        for (const Press& press : c.presses) {
            p.selection->OnControllerButton(press.button, press.pressed);
            seen.push_back(p.selection->CurrentObjectIndex());
        }
        EXPECT_EQ(seen, c.indices);
        EXPECT_EQ(*trace, c.trace);
        // The objects are removed so that the next case starts with the path alone in the list.
        for (FakeInteractive* f : added) p.selection->RemoveInteractivePuzzleObject(f);
        ASSERT_EQ(p.selection->InteractiveObjects().size(), 1u);
    }
    // The third case presses Interactive1 twice and the fourth once, which makes 3. Their two
    // releases do not count, nor does the press in the first case.
    EXPECT_EQ(world.logs().Count("controller input Interactive1"), 3) << "every press logs, none while only the path is listed";
    EXPECT_TRUE(world.logs().Contains("controller input Primary"));
}

TEST_F(Selection, TheStickSteersTheSelectedEntryAndThePathByDefault) {
    FakeInteractive* a = Add("a", 0.9f, Vector3(2.0f, 0.0f, 1.0f));
    (void)a;
    // Nothing has been selected yet, so the first Pan makes entry 0, the path, the active object.
    p.selection->OnControllerAnalog(B::Pan, Vector2(1.0f, 0.0f), Vector2());
    EXPECT_EQ(p.selection->ActivePuzzleObject(), static_cast<IInteractivePuzzleObject*>(p.path));
    EXPECT_EQ(p.selection->CurrentObjectIndex(), 0);
    EXPECT_EQ(*trace, "") << "the first entry takes the stick without being told it is selected";
    p.selection->OnControllerButton(B::Interactive1, true);
    p.selection->OnControllerAnalog(B::Pan, Vector2(1.0f, 0.0f), Vector2());
    p.selection->OnControllerAnalog(B::Rotate, Vector2(1.0f, 0.0f), Vector2());
    EXPECT_EQ(*trace, "a+ a stick ") << "only Pan reaches the object";
}

// Deactivation removes the path first: a held object leaving afterwards must not pass the
// selection (and its sound) to another object.
TEST_F(Selection, AHeldObjectLeavingAfterThePathSelectsNoOther) {
    FakeInteractive* a = Add("a", 1.25f, Vector3(1.0f, 0.0f, 1.0f));
    FakeInteractive* b = Add("b", 1.25f, Vector3(2.0f, 0.0f, 1.0f));
    // The entries are path 0, a 1 and b 2, so Interactive2 selects b at index 2. Removing the path
    // moves b to index 1, and the index has to move with it.
    p.selection->OnControllerButton(B::Interactive2, true);
    ASSERT_EQ(p.selection->ActivePuzzleObject(), static_cast<IInteractivePuzzleObject*>(b));
    p.selection->RemoveInteractivePuzzleObject(p.path);
    EXPECT_EQ(p.selection->CurrentObjectIndex(), 1) << "the index follows the selected object";
    trace->clear();
    p.selection->RemoveInteractivePuzzleObject(b);
    p.selection->RemoveInteractivePuzzleObject(a);
    // Removing the selected b deselects it without selecting a. Removal also tells a that it is
    // deselected, although a was never selected, and no "a+ " may appear in between.
    EXPECT_EQ(*trace, "b- a- ");
    EXPECT_EQ(p.selection->ActivePuzzleObject(), nullptr);
    EXPECT_EQ(p.selection->CurrentObjectIndex(), -1);
}

TEST_F(Selection, ARestartReturnsTheStickToThePath) {
    Add("a", 1.25f, Vector3(1.0f, 0.0f, 1.0f));
    p.selection->OnControllerButton(B::Interactive1, true);
    ASSERT_EQ(p.selection->CurrentObjectIndex(), 1);
    trace->clear();
    p.puzzle->Restart();
    EXPECT_TRUE(p.selection->IsActive());
    EXPECT_EQ(p.selection->ActivePuzzleObject(), static_cast<IInteractivePuzzleObject*>(p.path));
    EXPECT_EQ(p.selection->CurrentObjectIndex(), 0);
    p.selection->OnControllerAnalog(B::Pan, Vector2(1.0f, 0.0f), Vector2());
    // The restart deselects a, which writes "a- ". The Pan that follows goes to the path, so no "a
    // stick " is added.
    EXPECT_EQ(*trace, "a- ") << "the stick steers the path, not the object held before the restart";
}

TEST_F(Selection, AnEntryReplacedAtTheSelectedIndexTakesTheSelection) {
    Add("a", 1.25f, Vector3(1.0f, 0.0f, 1.0f));
    p.selection->OnControllerButton(B::Interactive1, true);
    GameObject* go = world.Create("c", p.object()->transform());
    // This object is not made with Add, which would register it as a third entry. It has to come
    // in by replacing entry 1, and the list stays at two.
    auto* c = go->AddComponent<FakeInteractive>();
    c->trace = trace;
    c->label = "c";
    trace->clear();
    p.selection->UpdateInteractiveElement(c, 1);
    EXPECT_EQ(p.selection->InteractiveObjects().size(), 2u);
    EXPECT_EQ(p.selection->ActivePuzzleObject(), static_cast<IInteractivePuzzleObject*>(c));
    EXPECT_EQ(p.selection->CurrentObjectIndex(), 1);
    // The old object is told that it lost the selection before the new one is told that it has it.
    EXPECT_EQ(*trace, "a- c+ ");
}

TEST_F(Selection, TheHighlightFliesToABoxedObjectAndBackToThePath) {
    FakeInteractive* ice = Add("ice", 0.9f, Vector3(3.0f, 0.0f, 2.0f));
    world.Step(kDt);
    EXPECT_FALSE(Shown());
    ExpectNearVec(hilight->transform()->localPosition(), p.head->transform()->localPosition(), 1e-4f);

    // The bend goes +4 on x for draws 6 to 9 of the next integer below 10.
    const auto seed = Engine::Random::state();
    // The same draw is made in advance and the generator put back, so the selection draws this
    // number again and the test knows which way the flight bends.
    const int draw = Engine::Random::Range(0, 10);
    Engine::Random::SetState(seed);
    p.selection->OnControllerButton(B::Interactive1, true);
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(hilight->DidSelect());
    const Vector3 start = HilightAt();
    EXPECT_EQ(hilight->BendPositionTarget(), start + Vector3(draw >= 6 ? 4.0f : -4.0f, 0.0f, 0.0f));

    world.StepFrames(4, 1.0f / 32.0f);  // half way: 0.125 s of 0.25
    // The flight blends twice: from the start towards the bend target, then from that point
    // towards the object. Half way on x, with start 0, bend target 4 and object 3, the first blend
    // gives 2 and the second 2.5.
    const Vector3 bend = start + (hilight->BendPositionTarget() - start) * 0.5f;
    ExpectNearVec(HilightAt(), bend + (ice->transform()->position() - bend) * 0.5f);
    // The corners open with the progress of the flight: half of the box size 0.9 is 0.45.
    EXPECT_NEAR(Corner(), 0.45f, 1e-4f);
    world.StepFrames(4, 1.0f / 32.0f);
    ExpectNearVec(HilightAt(), ice->transform()->position());
    EXPECT_NEAR(Corner(), 0.9f, 1e-4f);
    // The flight is over by now. The highlight must stay attached to the object and follow it
    // within one frame when it moves.
    ice->transform()->SetPosition(ice->transform()->position() + Vector3(1.0f, 0.0f, 0.0f));
    world.Step(1.0f / 32.0f);
    ExpectNearVec(HilightAt(), ice->transform()->position());

    p.selection->OnControllerButton(B::Interactive1, false);
    EXPECT_TRUE(Shown());
    // After 0.125 s of the way back the corners have already closed, but the graphics stay
    // visible. Five more frames make 0.28 s, past the flight's 0.25 s, and only then are they
    // hidden.
    world.StepFrames(4, 1.0f / 32.0f);
    EXPECT_NEAR(Corner(), 0.0f, 1e-4f) << "the path has no box: the corners close";
    EXPECT_TRUE(Shown());
    world.StepFrames(5, 1.0f / 32.0f);
    EXPECT_FALSE(Shown()) << "hidden once the flight is over";
}

// Without a box the graphics are switched on, but no flight starts and DidSelect stays false. With
// no flight to reverse, releasing the button hides them in the same call, where a boxed object's
// highlight would first fly back.
TEST_F(Selection, ABoxlessSelectionLeavesTheHighlightAndThePathHidesItAtOnce) {
    Add("switch", 0.0f, Vector3(3.0f, 0.0f, 2.0f));
    world.Step(kDt);
    const Vector3 before = hilight->transform()->localPosition();
    p.selection->OnControllerButton(B::Interactive1, true);
    world.StepFrames(10, kDt);
    EXPECT_TRUE(Shown());
    ExpectNearVec(hilight->transform()->localPosition(), before, 1e-4f);
    EXPECT_FLOAT_EQ(Corner(), 0.0f);
    EXPECT_FALSE(hilight->DidSelect());
    p.selection->OnControllerButton(B::Interactive1, false);
    EXPECT_FALSE(Shown());
}

}  // namespace
