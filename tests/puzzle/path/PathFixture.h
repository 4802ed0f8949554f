#pragma once
// Path puzzles on a test world: grids drawn in ASCII (rows top first, so y runs up the picture),
// a path head, preview bar and start marker per puzzle, a scene-wide pool of path pieces, and an
// orthographic main camera on which a screen pixel maps to a known world distance.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "puzzle/PuzzleFixture.h"
#include "audio/AudioEventTrigger.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "puzzle/blocks/PuzzleConnection.h"
#include "puzzle/path/PathDrawer.h"
#include "puzzle/path/PuzzleDrawerPathPool.h"
#include "puzzle/path/PuzzleLineEnd.h"

namespace PathTest {

using Engine::GameObject;
using Engine::Vector2;
using Engine::Vector3;
using V = Engine::Vector2Int;
using Zephyn::PuzzlePathController;

// A sound cue event that counts its plays.
class CountingCue : public Zephyn::AudioSystem::AudioBaseEvent {
    ZE_OBJECT(CountingCue, "PathTest.CountingCue", Zephyn::AudioSystem::AudioBaseEvent)

public:
    int plays = 0;
    Holder* OnPlay(Zephyn::AudioSystem::AudioEventTrigger*, GameObject*) override {
        ++plays;
        return nullptr;
    }
};

struct PathPuzzle : PuzzleTest::PuzzleParts {
    Zephyn::PuzzleLineEnd* head = nullptr;
    GameObject* preview = nullptr;
    GameObject* marker = nullptr;
    std::map<V, Zephyn::GridCube*> cells;
    std::map<V, PuzzleTest::TraceFeature*> features;
    std::map<V, Zephyn::PuzzleBlocks::PuzzleConnection*> connections;
    Zephyn::GridCube* Cell(V at) const { return cells.count(at) ? cells.at(at) : nullptr; }
    Vector3 HeadPosition() const { return head->transform()->localPosition(); }
};

class PathWorld : public PuzzleTest::PuzzleWorld {
protected:
    // Screen pixels per world unit: an orthographic camera of half height 5 on a 1080-pixel screen.
    static constexpr float kPixelsPerUnit = 108.0f;
    static constexpr float kDt = 0.03125f;

    void SetUp() override {
        PuzzleWorld::SetUp();
        Engine::Haptics::Reset();
        GameObject* cameraObject = world.Create("Main Camera");
        cameraObject->tag = "MainCamera";
        cameraObject->transform()->SetPosition(Vector3(0.0f, 0.0f, -10.0f));
        camera = cameraObject->AddComponent<Engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 5.0f;
        pool = MakePool(120);
    }

    ::PuzzleDrawerPathPool* MakePool(int pieces) {
        GameObject* go = world.Create("Path Pool");
        go->SetActive(false);
        auto* made = go->AddComponent<::PuzzleDrawerPathPool>();
        for (int i = 0; i < pieces; ++i) {
            GameObject* pieceObject = world.Create("Piece " + std::to_string(i), go->transform());
            auto* piece = pieceObject->AddComponent<Zephyn::PathDrawer>();
            auto part = [&](const char* name) {
                GameObject* p = world.Create(name, pieceObject->transform());
                p->AddComponent<Engine::MeshRenderer>();
                return p;
            };
            piece->blockBack = part("Back");
            piece->blockFront = part("Front");
            piece->circle = part("Circle");
            piece->bendPath = part("Bend");
            GameObject* bridge = world.Create("Bridge", pieceObject->transform());
            piece->connectionPath = bridge;
            piece->connectionRenderer1 = world.Create("Bridge 1", bridge->transform())->AddComponent<Engine::MeshRenderer>();
            piece->connectionRenderer2 = world.Create("Bridge 2", bridge->transform())->AddComponent<Engine::MeshRenderer>();
            made->pathDrawers.emplace_back(piece);
        }
        go->SetActive(true);
        return made;
    }

    // Cells:  .  open      #  closed      X  open but blocked      (space) no cell
    //         S  open, the start cell     T  teleport (two pair)  E  sound emitter
    //         P  open, a feature that takes pushes    F  open, a feature that refuses them
    //         C  open, a connection (partners are joined by Join)
    PathPuzzle MakePathPuzzle(Zephyn::Planet* planet, const std::string& name, const std::vector<std::string>& rows) {
        PathPuzzle p;
        static_cast<PuzzleTest::PuzzleParts&>(p) = MakePuzzle(planet, name);
        const int height = int(rows.size());
        bool hasStart = false;
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < int(rows[size_t(r)].size()); ++x) {
                const char ch = rows[size_t(r)][size_t(x)];
                if (ch == ' ') continue;
                const V at(x, height - 1 - r);
                PuzzleTest::CellOptions o;
                o.open = ch != '#';
                o.emitter = ch == 'E';
                o.teleport = ch == 'T';
                Zephyn::GridCube* cell = AddCell(p, at.x, at.y, o);
                p.cells[at] = cell;
                if (ch == 'S') {
                    p.path->startPosition = at;
                    hasStart = true;
                }
                if (ch == 'P' || ch == 'F') {
                    PuzzleTest::TraceFeature* f = AddFeature(p, std::string(1, ch) + at.ToString(), cell);
                    f->acceptPush = ch == 'P';
                    p.features[at] = f;
                }
                if (ch == 'C') {
                    GameObject* go = world.Create("Connection", cell->transform());
                    p.connections[at] = go->AddComponent<Zephyn::PuzzleBlocks::PuzzleConnection>();
                }
            }
        for (int r = 0; r < height; ++r)
            for (int x = 0; x < int(rows[size_t(r)].size()); ++x)
                if (rows[size_t(r)][size_t(x)] == 'X') Block(p.cells[V(x, height - 1 - r)]);
        p.path->hasLoopPoint = hasStart;
        GameObject* headObject = world.Create("Head", p.object()->transform());
        p.head = headObject->AddComponent<Zephyn::PuzzleLineEnd>();
        p.head->gfxHolder = world.Create("Head gfx", headObject->transform())->transform();
        p.path->lineEnd = p.head;
        p.preview = world.Create("Preview", p.object()->transform());
        p.path->linePathPreview = p.preview;
        p.marker = world.Create("Marker", p.object()->transform());
        p.path->startIndicator = p.marker;
        // Distinct curves, so a test can tell which one placed the head.
        p.path->dragEfficiencyCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
        p.path->badDragEfficiencyCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.1f);
        p.path->backwardsEfficiencyCurve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, -0.25f);
        return p;
    }

    // A cell blocked as authored.
    static void Block(Zephyn::GridCube* cell) { cell->SetBlockedHold(cell, true); }

    // Partners name each other.
    static void Join(Zephyn::PuzzleBlocks::PuzzleConnection* a, Zephyn::PuzzleBlocks::PuzzleConnection* b, V exitA,
                     V exitB) {
        a->connectedPuzzleConnection = b;
        b->connectedPuzzleConnection = a;
        a->pathExitDirection = exitA;
        b->pathExitDirection = exitB;
    }

    // Makes the puzzle the one being played; the router takes the path controller from the next frame.
    void Play(Zephyn::Planet* planet, const PathPuzzle& p) {
        p.puzzle->SetIsLocked(false);
        planet->ActivatePuzzle(p.puzzle);
        p.puzzle->SetLookAt(true);
        world.Step(kDt);
    }

    Zephyn::AudioSystem::AudioEventTrigger* Cue(CountingCue*& counter) {
        auto* trigger = Engine::ScriptableObject::CreateInstance<Zephyn::AudioSystem::AudioEventTrigger>();
        counter = Engine::ScriptableObject::CreateInstance<CountingCue>();
        trigger->playEvents.emplace_back(counter);
        return trigger;
    }

    // Steps until the path controller has nothing left to draw; answers the frames stepped.
    int StepUntilIdle(const PathPuzzle& p, int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            world.Step(kDt);
            if (!p.path->PathDrawing()) return i;
        }
        ADD_FAILURE() << "the slide never ended";
        return limit;
    }
    // A slide from test code, drawn to its end.
    void Slide(const PathPuzzle& p, V direction) {
        p.path->Move(direction, 32);
        StepUntilIdle(p);
    }

    // The path as "(x, y)" entries with flags: t turn, i teleport in, o teleport out, c connection,
    // n connection entry.
    static std::string Path(PuzzlePathController* path) {
        std::string out;
        if (!path->SolutionSave() || !path->SolutionSave()->puzzleSolutionActions) return out;
        for (const auto& action : *path->SolutionSave()->puzzleSolutionActions) {
            if (!out.empty()) out += " |";
            for (const auto& point : *action->pathMove.pathPoints) {
                out += " " + point->GetPosition().ToString();
                if (point->isTurn) out += "t";
                if (point->isTeleportIn) out += "i";
                if (point->isTeleportOut) out += "o";
                if (point->isPuzzleConnection) out += "c";
                if (point->isPuzzleConnectionIn) out += "n";
            }
        }
        return out.empty() ? out : out.substr(1);
    }
    static std::vector<V> Touched(const PathPuzzle& p) {
        std::vector<V> out;
        for (const auto& [at, cell] : p.cells)
            if (cell->hasPath) out.push_back(at);
        return out;
    }

    Engine::Camera* camera = nullptr;
    ::PuzzleDrawerPathPool* pool = nullptr;
};

}  // namespace PathTest
