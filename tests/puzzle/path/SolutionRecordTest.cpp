// The solution record's stored form, its sharing rules, and the best-solutions asset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/content/ScriptableObject.h"
#include "engine/persist/RecordJson.h"
#include "engine/testing/TestWorld.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzleSolutionObject.h"

using namespace Engine;
using Zephyn::PuzzleCompletionStates;
using Zephyn::PuzzlePathController;
using Zephyn::PuzzleSolutionObject;
using PathPoint = PuzzlePathController::PathPoint;
using PathPointList = PuzzlePathController::PathPointList;
using Save = PuzzlePathController::PuzzleSolutionSave;

namespace {

// Each call makes a separate object with its flags unset. Two places in a path share a point only
// when the same pointer is put in both.
std::shared_ptr<PathPoint> Point(int x, int y, int dx, int dy) {
    return std::make_shared<PathPoint>(Vector2Int(x, y), Vector2Int(dx, dy));
}

// Flattens the record in action order and skips actions that did nothing. The record must already
// have an action list: one that never got a segment holds a null pointer, which this would
// dereference.
std::vector<Vector2Int> Positions(const Save& save) {
    std::vector<Vector2Int> out;
    for (const auto& action : *save.puzzleSolutionActions)
        if (action->pathMove.didAction)
            for (const auto& p : *action->pathMove.pathPoints) out.push_back(p->GetPosition());
    return out;
}

// A closed loop: start (1,1), slide right to (3,1), slide up to (3,2), slide back to the start.
std::shared_ptr<Save> Loop(std::shared_ptr<PathPoint>* startOut = nullptr) {
    auto save = std::make_shared<Save>("P-Puzzle 1");
    auto start = Point(1, 1, 0, 0);
    save->AddPathSegment(std::make_shared<PathPointList>(PathPointList{start}));
    save->AddPathSegment(std::make_shared<PathPointList>(PathPointList{Point(2, 1, 1, 0), Point(3, 1, 1, 0)}));
    // The same start object closes the loop, so the record holds one point in two places. The copy
    // and round trip tests depend on this alias.
    save->AddPathSegment(std::make_shared<PathPointList>(PathPointList{Point(3, 2, 0, 1), start}));
    // Set after the segments were added, yet it shows in both the first and the last action
    // because they hold the same point.
    start->isTurn = true;
    save->isComplete = true;
    save->puzzleScore = PuzzleCompletionStates::Gold;
    // Handing out the pointer lets a test change the original's point later, or compare identities
    // with it.
    if (startOut) *startOut = start;
    return save;
}

// The grid's y becomes z in space, with height zero: (4, -2) turns into (4, 0, -2), and the
// direction (0, 1) into (0, 0, 1).
TEST(PathPoint, GridAndSpaceForms) {
    PathPoint p(Vector2Int(4, -2), Vector2Int(0, 1));
    EXPECT_EQ(p.GetPosition(), Vector2Int(4, -2));
    EXPECT_EQ(p.GetPositionV2(), Vector3(4, 0, -2));
    EXPECT_EQ(p.GetDirectionV3(), Vector3(0, 0, 1));
    p.SetDirection(Vector2Int(-1, 0));
    EXPECT_EQ(p.GetDirection(), Vector2Int(-1, 0));
    EXPECT_FALSE(p.isTurn || p.isTeleportIn || p.isTeleportOut || p.isPuzzleConnection || p.isPuzzleConnectionIn);
}

// Compares the whole text, so renaming a key, reordering the fields or renumbering the scores
// fails here. Such a change would also alter how stored records are read.
TEST(PuzzleSolutionSave, StoredFormHasFixedKeysInOrder) {
    Save empty("Planet-Puzzle 3");
    // This record has no action list at all, and it is still written as an empty array.
    EXPECT_EQ(RecordJson::ToJson(empty),
              R"({"puzzleID":"Planet-Puzzle 3","puzzleSolutionActions":[],"isComplete":false,"puzzleScore":0})");

    Save one("A-B");
    auto point = Point(2, 5, -1, 0);
    point->isTeleportOut = true;
    point->isPuzzleConnectionIn = true;
    one.AddPathSegment(std::make_shared<PathPointList>(PathPointList{point}));
    // An action built directly has didAction false and an empty point list; AddPathSegment is what
    // marks one as done. The segment has to be added first, since that call creates the list being
    // pushed to here.
    one.puzzleSolutionActions->push_back(std::make_shared<PuzzlePathController::PuzzleSolutionAction>());
    one.puzzleScore = PuzzleCompletionStates::Silver;
    EXPECT_EQ(RecordJson::ToJson(one),
              R"({"puzzleID":"A-B","puzzleSolutionActions":[)"
              R"({"pathMove":{"didAction":true,"pathPoints":[{"_position":[2,5],"_direction":[-1,0],"isTurn":false,)"
              R"("isTeleportIn":false,"isTeleportOut":true,"isPuzzleConnection":false,"isPuzzleConnectionIn":true}]}},)"
              R"({"pathMove":{"didAction":false,"pathPoints":[]}}],"isComplete":false,"puzzleScore":1})");
}

TEST(PuzzleSolutionSave, AddPathSegmentKeepsTheListItIsGiven) {
    Save save("X-1");
    // A new record has no list until its first segment arrives, so code that reads the actions has
    // to allow for null.
    EXPECT_EQ(save.puzzleSolutionActions, nullptr);
    auto first = std::make_shared<PathPointList>(PathPointList{Point(0, 0, 0, 0)});
    auto second = std::make_shared<PathPointList>();
    save.AddPathSegment(first);
    save.AddPathSegment(second);
    ASSERT_TRUE(save.puzzleSolutionActions);
    ASSERT_EQ(save.puzzleSolutionActions->size(), 2u);
    // Compares pointers, not contents: the action holds the very list that was passed in.
    EXPECT_EQ((*save.puzzleSolutionActions)[0]->pathMove.pathPoints, first);
    EXPECT_TRUE((*save.puzzleSolutionActions)[1]->pathMove.didAction);

    // Points added to the list afterwards belong to the stored action too.
    second->push_back(Point(1, 0, 1, 0));
    // The point pushed into second after it was stored shows up here, so a caller can go on
    // filling a segment that the record already holds.
    EXPECT_EQ(Positions(save), (std::vector<Vector2Int>{{0, 0}, {1, 0}}));
    EXPECT_EQ(save.puzzleScore, PuzzleCompletionStates::None);
    EXPECT_FALSE(save.isComplete);
}

TEST(PuzzleSolutionSave, RoundTripGivesEqualValuesInNewObjects) {
    std::shared_ptr<PathPoint> start;
    std::shared_ptr<Save> original = Loop(&start);
    const std::string json = RecordJson::ToJson(*original);

    Save read;
    RecordJson::FromJsonOverwrite(json, read);
    // Writing the record again must give the same text, which covers the stored fields at once;
    // the checks below look at single values and at object identity.
    EXPECT_EQ(RecordJson::ToJson(read), json);
    EXPECT_EQ(read.puzzleID, "P-Puzzle 1");
    EXPECT_TRUE(read.isComplete);
    EXPECT_EQ(read.puzzleScore, PuzzleCompletionStates::Gold);
    EXPECT_EQ(Positions(read), Positions(*original));
    const auto& readStart = (*read.puzzleSolutionActions)[0]->pathMove.pathPoints->front();
    const auto& readEnd = (*read.puzzleSolutionActions)[2]->pathMove.pathPoints->back();
    // Both ends carry the turn flag because the shared point was written out in full twice.
    EXPECT_TRUE(readStart->isTurn && readEnd->isTurn);
    EXPECT_EQ((*read.puzzleSolutionActions)[1]->pathMove.pathPoints->back()->GetDirection(), Vector2Int(1, 0));
    // The loop's start cell stands twice in the path: after reading it is two objects.
    EXPECT_NE(readStart, readEnd);
    EXPECT_NE(readStart, start);

    // A record stored without actions reads back with an empty list, not an absent one.
    Save none;
    RecordJson::FromJsonOverwrite(RecordJson::ToJson(*std::make_shared<Save>("Q-2")), none);
    ASSERT_TRUE(none.puzzleSolutionActions);
    EXPECT_TRUE(none.puzzleSolutionActions->empty());
}

// Unlike the JSON round trip, which splits the loop's start into two objects, the copy keeps it as
// one. A flag set on the copied start is thus still seen at both ends of the copied path.
TEST(PuzzleSolutionSave, DeepCopySharesNothingButKeepsItsOwnAliases) {
    std::shared_ptr<PathPoint> start;
    std::shared_ptr<Save> original = Loop(&start);
    std::shared_ptr<Save> copy = original->DeepCopy();
    EXPECT_EQ(RecordJson::ToJson(*copy), RecordJson::ToJson(*original));
    const auto& copyStart = (*copy->puzzleSolutionActions)[0]->pathMove.pathPoints->front();
    EXPECT_NE(copyStart, start);
    EXPECT_EQ(copyStart, (*copy->puzzleSolutionActions)[2]->pathMove.pathPoints->back());
    // Emptying the original and changing its start show whether the copy is independent. The local
    // start pointer keeps that point alive after the list is cleared.
    original->puzzleSolutionActions->clear();
    start->isTurn = false;
    EXPECT_EQ(copy->puzzleSolutionActions->size(), 3u);
    EXPECT_TRUE(copyStart->isTurn);
    // A missing list stays missing in a copy, whereas storing and reading a record turns it into
    // an empty one.
    EXPECT_EQ(std::make_shared<Save>("E-1")->DeepCopy()->puzzleSolutionActions, nullptr);
}

// These records have no actions, as the checks on kept records turn on the id and the score alone.
std::shared_ptr<Save> Scored(const std::string& id, PuzzleCompletionStates score) {
    auto s = std::make_shared<Save>(id);
    s->puzzleScore = score;
    return s;
}

// The base supplies the world through which the asset test writes its content file.
class BestSolutions : public Testing::WorldTest {};

TEST_F(BestSolutions, KeepsTheBestRecordPerIdInOfferOrder) {
    auto* asset = ScriptableObject::CreateInstance<PuzzleSolutionObject>();
    auto silverA = Scored("A", PuzzleCompletionStates::Silver);
    auto goldA = Scored("A", PuzzleCompletionStates::Gold);
    auto silverB = Scored("B", PuzzleCompletionStates::Silver);
    auto otherGoldA = Scored("A", PuzzleCompletionStates::Gold);

    asset->AddPuzzleSolution(silverA);  // creates the list
    asset->AddPuzzleSolution(silverB);
    // Comparing vectors of shared pointers compares identities, so these checks tell goldA from
    // otherGoldA although both hold the same id and score.
    ASSERT_EQ(asset->puzzleSolutionSaves, (std::vector<std::shared_ptr<Save>>{silverA, silverB}));
    asset->AddPuzzleSolution(goldA);  // improves: replaces, moves to the end
    EXPECT_EQ(asset->puzzleSolutionSaves, (std::vector<std::shared_ptr<Save>>{silverB, goldA}));
    asset->AddPuzzleSolution(Scored("A", PuzzleCompletionStates::Silver));  // worse: kept out
    asset->AddPuzzleSolution(otherGoldA);                                   // tie: the held one stays
    EXPECT_EQ(asset->puzzleSolutionSaves, (std::vector<std::shared_ptr<Save>>{silverB, goldA}));

    // Membership goes by id, not by object or score: a fresh B record with no score is found,
    // while "b" is not, as case matters.
    EXPECT_TRUE(asset->ListContains(Scored("B", PuzzleCompletionStates::None)));
    EXPECT_FALSE(asset->ListContains(Scored("b", PuzzleCompletionStates::None)));
    // The argument supplies only the id to look up; the answer is the held record, not the one
    // passed in.
    EXPECT_EQ(asset->GetCurrentSolution(otherGoldA), goldA);
    EXPECT_EQ(asset->GetCurrentSolution(Scored("C", PuzzleCompletionStates::Gold)), nullptr);
}

TEST_F(BestSolutions, AuthoredAssetReadsTheStoredForm) {
    // Keys left out keep their defaults, so P-2 has the score None and the point's other flags
    // stay false. The score 2 reads as Gold.
    world.WriteContent("solutions/best.asset.json", R"({"type": "Zephyn.PuzzleSolutionObject", "puzzleSolutionSaves": [
        {"puzzleID": "P-1", "puzzleSolutionActions": [{"pathMove": {"didAction": true, "pathPoints": [
            {"_position": [3, 4], "_direction": [0, -1], "isTurn": true}]}}], "isComplete": true, "puzzleScore": 2},
        null,
        {"puzzleID": "P-2"}]})");
    auto* asset = Assets::Load<PuzzleSolutionObject>("solutions/best.asset.json");
    ASSERT_TRUE(asset);
    // The null entry keeps its slot, so the size is three and finding P-2 means getting past an
    // empty pointer.
    ASSERT_EQ(asset->puzzleSolutionSaves.size(), 3u);
    auto first = asset->FindSolution("P-1");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->puzzleScore, PuzzleCompletionStates::Gold);
    const auto& point = (*first->puzzleSolutionActions)[0]->pathMove.pathPoints->at(0);
    EXPECT_EQ(point->GetPosition(), Vector2Int(3, 4));
    EXPECT_TRUE(point->isTurn);
    EXPECT_EQ(asset->puzzleSolutionSaves[1], nullptr);
    EXPECT_EQ(asset->FindSolution("P-2")->puzzleScore, PuzzleCompletionStates::None);
}

}  // namespace
