// The drawn path: which parts of each piece show for a point list, the piece pool, the drawer's
// look-at and colour, and the path head's teleport animations.
#include <gtest/gtest.h>

#include "engine/core/math/Quaternion.h"
#include "puzzle/path/PathFixture.h"

using namespace PathTest;
using Engine::Quaternion;
using Zephyn::PathDrawer;
using PointList = PuzzlePathController::PathPointList;

namespace {

// Many of these tests hand a drawer a ready-made point list instead of playing slides, then
// compare what its pieces show with short strings. Points turns rows of P into path points,
// DrawPath takes pieces for them, and AllParts reads the pieces back in path order as text such as
// "back circle front". Set-up makes a planet, and a test puts its own puzzle on it before drawing.
// The pool test swaps in a tiny pool, so lending and running out can be counted; the colour and
// head tests move the world's clock on before they look.
struct P {
    int x, y, dx, dy;
    // Letters Points understands: i teleport in, o teleport out, c connection, n connection in.
    // Rows that leave it out get the empty string, a plain point.
    const char* flags = "";
};

// Each letter is searched for on its own, so their order is free, letters can be combined and an
// unknown one is ignored.
PointList Points(const std::vector<P>& in) {
    PointList out;
    for (const P& p : in) {
        auto point = std::make_shared<PuzzlePathController::PathPoint>(V(p.x, p.y), V(p.dx, p.dy));
        const std::string f = p.flags;
        point->isTeleportIn = f.find('i') != std::string::npos;
        point->isTeleportOut = f.find('o') != std::string::npos;
        point->isPuzzleConnection = f.find('c') != std::string::npos;
        point->isPuzzleConnectionIn = f.find('n') != std::string::npos;
        out.push_back(point);
    }
    return out;
}

// The null test comes first, so a piece that lacks a part counts as not showing it.
bool Shown(const Engine::Ref<GameObject>& part) { return part.get() && part->activeSelf(); }

// The parts a piece shows, in a fixed order.
std::string Parts(const PathDrawer* piece) {
    std::string out;
    // The space goes in only once something has been written: back and circle give "back circle",
    // and a piece with no part on gives "".
    auto add = [&out](bool on, const char* name) {
        if (on) out += (out.empty() ? "" : " ") + std::string(name);
    };
    // Expected strings must name the parts in the order of these calls.
    add(Shown(piece->blockBack), "back");
    add(Shown(piece->circle), "circle");
    add(Shown(piece->blockFront), "front");
    add(Shown(piece->bendPath), "bend");
    add(Shown(piece->connectionPath), "bridge");
    return out;
}

// A piece that shows nothing still adds an empty string, so comparing the lists also checks the
// number of pieces.
std::vector<std::string> AllParts(const Zephyn::PuzzlePathDrawer* drawer) {
    std::vector<std::string> out;
    for (const PathDrawer* piece : drawer->GetPathObjects()) out.push_back(Parts(piece));
    return out;
}

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class Drawing : public PathWorld {
protected:
    void SetUp() override {
        // This override replaces the base set-up, so without the call the world would not be
        // prepared before the planet is made.
        PathWorld::SetUp();
        planet = MakePlanet();
    }
    // A puzzle without start point: its set-up draws nothing.
    PathPuzzle Open(const std::string& name = "Puzzle") {
        PathPuzzle p = MakePathPuzzle(planet, name, {"......", "......"});
        // Set-up runs once the puzzle is on the planet. A second Open runs it again with the first
        // puzzle still there.
        SetUpPuzzles(planet);
        return p;
    }
    Zephyn::Planet* planet = nullptr;
};

using Lines = std::vector<std::string>;

TEST_F(Drawing, PiecesShowThePartsTheirPointsCallFor) {
    PathPuzzle p = Open();
    p.drawer->DrawPath(Points({{0, 0, 0, 0}}), false);
    EXPECT_EQ(AllParts(p.drawer), Lines{"circle"}) << "start and end at once: the dot only";

    p.drawer->DrawPath(Points({{0, 0, 1, 0}, {1, 0, 1, 0}, {2, 0, 1, 0}}), false);
    // Each draw replaces the one before: three pieces here, not four. The ends lack the half that
    // would point off the path.
    EXPECT_EQ(AllParts(p.drawer), (Lines{"circle front", "back circle front", "back circle"}));
    const auto pieces = p.drawer->GetPathObjects();
    ExpectNear(pieces[1]->transform()->localPosition(), {1, 0, 0}, "a piece stands on its cell");
    // Positions are local to the piece. A half is 0.5 long and centred 0.25 from the middle, so
    // back covers -0.5 to 0 and front 0 to 0.5, which together fill the cell.
    ExpectNear(pieces[1]->blockBack->transform()->localPosition(), {-0.25f, 0.5f, 0}, "back toward the first cell");
    ExpectNear(pieces[1]->blockFront->transform()->localPosition(), {0.25f, 0.5f, 0}, "front toward the third");
    ExpectNear(pieces[1]->blockFront->transform()->localScale(), {0.5f, 0.1f, 0.75f});
    EXPECT_EQ(p.drawer->PathPoints(), (std::vector<V>{{0, 0}, {1, 0}, {2, 0}}));
    for (const PathDrawer* piece : pieces)
        EXPECT_EQ(piece->circle->GetComponent<Engine::Renderer>()->sharedMaterial(), style->pathMaterial.get());

    // A vertical step places the halves along z, long across x.
    p.drawer->DrawPath(Points({{0, 0, 0, 1}, {0, 1, 0, 1}}), false);
    // Grid y runs along world z, so for the step (0, 1) back lies at z -0.25, and the lengths on x
    // and z swap.
    ExpectNear(p.drawer->GetPathObjects()[1]->blockBack->transform()->localPosition(), {0, 0.5f, -0.25f});
    ExpectNear(p.drawer->GetPathObjects()[1]->blockBack->transform()->localScale(), {0.75f, 0.1f, 0.5f});
}

TEST_F(Drawing, ATeleportPairShowsOnlyItsBends) {
    PathPuzzle p = Open();
    // The slide jumps from cell 1 to cell 4. The plain points beside the pair keep their halves,
    // while the pair itself shows neither circle nor halves.
    p.drawer->DrawPath(Points({{0, 0, 1, 0}, {1, 0, 1, 0, "i"}, {4, 0, 1, 0, "o"}, {5, 0, 1, 0}}), false);
    EXPECT_EQ(AllParts(p.drawer), (Lines{"circle front", "bend", "bend", "back circle"}));
    const auto pieces = p.drawer->GetPathObjects();
    const Engine::Transform* in = pieces[1]->bendPath->transform();
    const Engine::Transform* out = pieces[2]->bendPath->transform();
    ExpectNear(in->localPosition(), {-0.166f, 0.515f, 0}, "the entry bend along the slide");
    ExpectNear(out->localPosition(), {0.166f, 0.515f, 0}, "the exit bend against it");
    EXPECT_LT(Quaternion::Angle(in->localRotation(), PathDrawer::GetRotationForDirection({1, 0})), 0.01f);
    // The exit is compared with (-1, 0), the reverse of its slide direction (1, 0), so the two
    // bends mirror each other.
    EXPECT_LT(Quaternion::Angle(out->localRotation(), PathDrawer::GetRotationForDirection({-1, 0})), 0.01f);
    EXPECT_TRUE(pieces[1]->isTeleportIn);
    EXPECT_TRUE(pieces[2]->isTeleportOut);
}

TEST_F(Drawing, ConnectionPiecesAndTheirBridge) {
    PathPuzzle p = Open();
    const PointList out = Points({{0, 0, 1, 0}, {1, 0, 1, 0}, {2, 0, 1, 0, "c"}});
    p.drawer->DrawPath(out, false);
    // The third string is empty, not absent: the connection point has a piece, but none of its
    // parts is on yet.
    EXPECT_EQ(AllParts(p.drawer), (Lines{"circle front", "back circle front", ""}))
        << "drawn step by step, the connection animates its own bridge";
    // The same points with the second argument true, drawn all at once, show the bridge straight
    // away.
    p.drawer->DrawPath(out, true);
    EXPECT_EQ(AllParts(p.drawer).back(), "bridge");
    EXPECT_LT(Quaternion::Angle(p.drawer->GetPathObjects().back()->connectionPath->transform()->localRotation(),
                                PathDrawer::GetRotationForDirection({1, 0})),
              0.01f);

    p.drawer->DrawPath(Points({{0, 0, 1, 0, "n"}, {1, 0, 1, 0}}), true);
    EXPECT_EQ(AllParts(p.drawer), (Lines{"front", "back circle"})) << "the entry shows its front only";
}

TEST_F(Drawing, ACompletedLoopDrawnAtOnceHasNoOpenEnds) {
    PathPuzzle p = MakePathPuzzle(planet, "Loop", {"..", "S."});
    SetUpPuzzles(planet);
    p.path->RegisterPuzzleComplete();
    // After the first, each point carries the step that led to it: (1, 1) has (0, 1), coming from
    // (1, 0). The first and last points share cell (0, 0), so two pieces stand there and each must
    // leave out its open side.
    p.drawer->DrawPath(Points({{0, 0, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {0, 1, -1, 0}, {0, 0, 0, -1}}), true);
    const Lines parts = AllParts(p.drawer);
    EXPECT_EQ(parts.front(), "circle front") << "no back part on the first piece";
    EXPECT_EQ(parts.back(), "back circle") << "no front part on the last";
}

TEST_F(Drawing, LookingAtShowsThePiecesOfAnUnlockedIncompletePuzzleOnly) {
    PathPuzzle p = Open();
    p.drawer->DrawPath(Points({{0, 0, 1, 0}, {1, 0, 1, 0}}), false);
    // Counts whole pieces that are switched on, not their parts, and fetches them anew on each
    // call.
    auto shown = [&p] {
        int n = 0;
        for (const PathDrawer* piece : p.drawer->GetPathObjects()) n += piece->gameObject()->activeSelf() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(p.puzzle->IsLocked());
    p.drawer->SetLookAt(true);
    EXPECT_EQ(shown(), 0) << "a locked puzzle's pieces stay hidden";
    p.puzzle->SetIsLocked(false);
    // Looking is requested again after unlocking, so the test does not depend on the unlock itself
    // refreshing the pieces.
    p.drawer->SetLookAt(true);
    EXPECT_EQ(shown(), 2);
    p.drawer->SetLookAt(false);
    EXPECT_EQ(shown(), 0);
    p.drawer->SetLookAt(true);
    p.puzzle->SetPuzzleIsComplete(true);
    p.drawer->SetLookAt(false);
    EXPECT_EQ(shown(), 2) << "a completed puzzle's pieces are never hidden";
}

TEST_F(Drawing, ShowRedrawsACompletedPathOnceDrawnAndHideGivesThePiecesBack) {
    PathPuzzle p = MakePathPuzzle(planet, "Loop", {"S.."});
    SetUpPuzzles(planet);
    // The slide runs from the start to the end of the row, cells 0 to 2, which gives the three
    // pieces expected after the redraw.
    Slide(p, {1, 0});
    p.drawer->Hide();
    EXPECT_TRUE(p.drawer->GetPathObjects().empty());
    p.drawer->Show();
    EXPECT_TRUE(p.drawer->GetPathObjects().empty()) << "not completed";
    p.puzzle->SetPuzzleIsComplete(true);
    p.drawer->Show();
    EXPECT_EQ(p.drawer->GetPathObjects().size(), 3u);
    // Init makes the drawer forget the drawn path, so Show has nothing to bring back, although the
    // puzzle was marked complete above.
    p.drawer->Init(p.puzzle);
    p.drawer->Hide();
    p.drawer->Show();
    EXPECT_TRUE(p.drawer->GetPathObjects().empty()) << "not drawn since set-up";
}

TEST_F(Drawing, TheCompletionColourFadesBackToTheInitialOne) {
    PathPuzzle p = Open();
    p.drawer->initialPathColor = Engine::Color(0.1f, 0.2f, 0.3f, 1.0f);
    p.drawer->pathCompleteColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    p.drawer->Init(p.puzzle);
    p.drawer->SetPathComplete();
    world.AdvanceSeconds(1.0f, kDt);
    // Red starts at 1.0 and ends at 0.1, so a value above 0.2 after one second shows the fade
    // still under way. By 2.2 seconds it must have arrived.
    EXPECT_GT(p.drawer->CurrentColor().r, 0.2f);
    world.AdvanceSeconds(1.2f, kDt);
    EXPECT_NEAR(p.drawer->CurrentColor().r, 0.1f, 1e-5f);
    EXPECT_NEAR(p.drawer->CurrentColor().g, 0.2f, 1e-5f);
}

// ---- the pool ---------------------------------------------------------------------------------

TEST_F(Drawing, ThePoolLendsOnlyFreePiecesAndLeavesAPointUndrawnWhenNoneIsLeft) {
    ::PuzzleDrawerPathPool* small = MakePool(3);
    // The drawers have to borrow from this pool of three, or the counts below would mean nothing.
    ASSERT_EQ(::PuzzleDrawerPathPool::Instance(), small);
    PathPuzzle a = Open("A");
    PathPuzzle b = Open("B");
    world.logs().Clear();
    a.drawer->DrawPath(Points({{0, 0, 1, 0}, {1, 0, 1, 0}}), false);
    b.drawer->DrawPath(Points({{0, 0, 0, 0}}), false);
    EXPECT_EQ(world.logs().Count("No available path drawer in pool"), 0) << "taking the last free piece is fine";

    // Redrawing first gives back b's single piece. With two held by a, one is free for two points,
    // hence one log entry, one piece and two stored points.
    b.drawer->DrawPath(Points({{0, 0, 1, 0}, {1, 0, 1, 0}}), false);
    EXPECT_EQ(world.logs().Count("No available path drawer in pool"), 1);
    EXPECT_EQ(b.drawer->GetPathObjects().size(), 1u) << "the second point stays undrawn";
    EXPECT_EQ(b.drawer->PathPoints().size(), 2u);
    for (const PathDrawer* piece : a.drawer->GetPathObjects())
        EXPECT_EQ(piece->transform()->parent(), a.object()->transform()) << "a piece in use is never lent again";

    // Pieces given back are lent again, from the next index on and then from the start.
    a.drawer->ClearPath();
    EXPECT_EQ(small->AvailableCount(), 2);
    b.drawer->ClearPath();
    // Read before drawing, because lending moves the index. If it is 2, the pieces come from slots
    // 2, 0 and 1.
    const int next = small->nextAvailableDrawer;
    b.drawer->DrawPath(Points({{0, 0, 1, 0}, {1, 0, 1, 0}, {2, 0, 1, 0}}), false);
    EXPECT_EQ(world.logs().Count("No available path drawer in pool"), 1);
    const auto pieces = b.drawer->GetPathObjects();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0], small->pathDrawers[size_t(next)].get());
    EXPECT_EQ(pieces[1], small->pathDrawers[size_t((next + 1) % 3)].get());
    EXPECT_EQ(small->AvailableCount(), 0);
    b.drawer->ClearPath();
    for (const auto& ref : small->pathDrawers) {
        EXPECT_FALSE(ref->IsInUse());
        EXPECT_FALSE(ref->gameObject()->activeSelf());
        EXPECT_EQ(ref->transform()->parent(), small->transform());
    }
}

TEST_F(Drawing, PartsTurnToTheirGridDirection) {
    // Turning the forward vector (0, 0, 1) makes each rotation readable as a direction: -90
    // degrees about y takes it to (-1, 0, 0).
    auto forwardOf = [](V d) { return PathDrawer::GetRotationForDirection(d) * Vector3::forward; };
    ExpectNear(forwardOf({0, 1}), {0, 0, -1}, "up turns half round");
    ExpectNear(forwardOf({0, -1}), {0, 0, 1}, "down does not turn");
    ExpectNear(forwardOf({-1, 0}), {1, 0, 0}, "left: +90");
    ExpectNear(forwardOf({1, 0}), {-1, 0, 0}, "right: -90");
    ExpectNear(forwardOf({1, 1}), {0, 0, 1}, "anything else: no turn");
}

// ---- the head ---------------------------------------------------------------------------------

TEST_F(Drawing, TheHeadTipsIntoATeleportAndRisesOutOfItsPartner) {
    PathPuzzle p = Open();
    // The record of pulses is static, so pulses from earlier tests could otherwise be counted
    // here.
    Engine::Haptics::ClearPlayed();
    bool in = false, out = false;
    // The callbacks hold references to the local flags, which must outlive the animations.
    p.head->DoAnimTeleportIn({1, 0, 0}, [&in] { in = true; });
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 1);
    world.AdvanceSeconds(0.15f, kDt);
    EXPECT_TRUE(in);
    ExpectNear(p.head->transform()->localScale(), {0.5f, 1, 0.5f});
    // The right-hand turn applies first: the head tips by -90 degrees about x, then swings to face
    // the slide. Its up vector goes from (0, 1, 0) to (0, 0, -1) and ends at (-1, 0, 0).
    const Quaternion tipped = Quaternion::LookRotation({1, 0, 0}, Vector3::up) * Quaternion::AngleAxis(-90, Vector3::right);
    EXPECT_LT(Quaternion::Angle(p.head->transform()->localRotation(), tipped), 0.01f);
    p.head->DoAnimTeleportOut({0, 0, 1}, [&out] { out = true; });
    world.AdvanceSeconds(0.15f, kDt);
    EXPECT_TRUE(out);
    ExpectNear(p.head->transform()->localScale(), Vector3::one);
    // Facing (0, 0, 1) is no turn at all, so an upright head has the identity rotation.
    EXPECT_LT(Quaternion::Angle(p.head->transform()->localRotation(), Quaternion::identity), 0.01f);
    EXPECT_EQ(Engine::Haptics::PlayedCount(Engine::HapticPattern::SoftImpact), 1) << "no pulse rising out";
}

}  // namespace
