/*
 * Gives each test a running ticker and metronome, an empty progress store and a planet style, and
 * the builders to put puzzles on top of them. A test makes a planet, then puzzles, cells and
 * features beneath it, and calls SetUpPuzzles last, because that walks over what the planet lists
 * at that moment. From then on the test drives the real puzzle parts through the pointers it was
 * given. Trace features report back in the order they are called, and several can write to one
 * list to show the order between them.
 */
#pragma once
// Puzzles built in code on a test world: a planet with its style, puzzle objects carrying all
// their parts, cells with face, side and body objects, sound emitters two levels below their
// cells, and a feature that writes what it is told (and what it sees then) into a shared trace.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/Metronome.h"
#include "audio/PuzzleAudioController.h"
#include "engine/content/ScriptableObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Render.h"
#include "engine/testing/TestWorld.h"
#include "foundation/UniqueId.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/save/SaveGameHandler.h"
#include "foundation/utilities/Ticker.h"
#include "puzzle/GridCube.h"
#include "puzzle/PuzzleController.h"
#include "puzzle/PuzzleCursorController.h"
#include "puzzle/PuzzleGrid.h"
#include "puzzle/blocks/PuzzleControllerInputHandler.h"
#include "puzzle/blocks/SoundEmitter.h"
#include "puzzle/path/PuzzlePathController.h"
#include "puzzle/path/PuzzlePathDrawer.h"
#include "ui/OnPuzzleRestartButton.h"
#include "world/Planet.h"
#include "world/PlanetStyle.h"
#include "world/PlanetStyleObject.h"

namespace PuzzleTest {

using Engine::GameObject;
using Engine::Vector2Int;
using Engine::Vector3;
using Zephyn::GridCube;
using Zephyn::Planet;
using Zephyn::PuzzleController;
using Zephyn::PuzzleGrid;

// A feature that records every call, with a note of what the puzzle looks like at that moment.
class TraceFeature : public Engine::Behaviour, public Zephyn::PuzzleBlocks::IPuzzleBlockFeature {
    ZE_OBJECT(TraceFeature, "PuzzleTest.TraceFeature", Engine::Behaviour)

public:
    // Each feature starts with a list of its own; AddFeature can put a shared one in its place.
    std::shared_ptr<std::vector<std::string>> trace = std::make_shared<std::vector<std::string>>();
    std::string label = "feature";
    // The cell the feature stands on; null for a grid-wide feature.
    Engine::Ref<GridCube> cell;
    // Only the answer Push gives. It is independent of leaveOnPush, so a feature can leave its
    // cell and still refuse the push.
    bool acceptPush = false;
    // Leaves its cell when pushed, as a sliding block does.
    bool leaveOnPush = false;
    // What the note of each call reports.
    std::function<std::string()> observe;

    void SetIsPuzzleActive(bool state) override { Write(std::string("active ") + (state ? "true" : "false")); }
    void Init(PuzzleController* puzzle) override {
        _puzzle = puzzle;
        // The cell is taken before the line is written, so the note for init already sees it
        // occupied. A grid-wide feature has no cell and skips this.
        if (GridCube* c = cell.get()) c->SetOccupiedBy(this);
        Write("init");
    }
    void Reset() override { Write("reset"); }
    bool Push(Engine::Vector2Int direction) override {
        // Written before the feature leaves its cell, so the note shows the cell as the push found
        // it.
        Write("push " + direction.ToString());
        if (leaveOnPush)
            if (GridCube* c = cell.get()) c->RemoveOccupier(this);
        return acceptPush;
    }
    void PathTouch(bool state) override { Write(std::string("path ") + (state ? "true" : "false")); }
    void SetSunken(bool state, bool animate) override {
        // The word "animated" is added only when asked for: sunken and animated gives "sunken true
        // animated", without animation just "sunken true".
        Write(std::string("sunken ") + (state ? "true" : "false") + (animate ? " animated" : ""));
    }
    void CursorTouch(Engine::Vector2 direction) override { Write("cursor " + direction.ToString()); }

private:
    // Puts the label in front and the note in brackets behind, so "active true" from a feature
    // called "feature" becomes "feature active true [attached 1, active no]". The note is taken
    // during the call itself; without observe the brackets are left out.
    void Write(const std::string& what) {
        std::string line = label + " " + what;
        if (observe) line += " [" + observe() + "]";
        trace->push_back(line);
    }
    Engine::Ref<PuzzleController> _puzzle;
};

// Plain pointers to the components of one puzzle. Copies refer to the same puzzle, so it can be
// captured by value in a lambda.
struct PuzzleParts {
    PuzzleController* puzzle = nullptr;
    PuzzleGrid* grid = nullptr;
    Zephyn::PuzzlePathController* path = nullptr;
    Zephyn::PuzzleCursorController* cursor = nullptr;
    Zephyn::PuzzlePathDrawer* drawer = nullptr;
    Zephyn::AudioSystem::PuzzleAudioController* audio = nullptr;
    Zephyn::PuzzleBlocks::PuzzleControllerInputHandler* selection = nullptr;
    Zephyn::UI::OnPuzzleRestartButton* restartButton = nullptr;
    // Goes through the puzzle pointer, so it needs parts that MakePuzzle has filled.
    GameObject* object() const { return puzzle->gameObject(); }
};

// The defaults describe an ordinary open, active cell, so a test names only what differs, as in
// {.emitter = true}. Names given this way must follow the order of the fields.
struct CellOptions {
    bool open = true;
    bool emitter = false;
    bool pushAble = false;
    bool moveAble = false;
    bool teleport = false;
    bool active = true;
};

// A derived fixture that has its own SetUp must call this one first, since the builders use the
// style made here.
class PuzzleWorld : public Engine::Testing::WorldTest {
protected:
    void SetUp() override {
        // Done before the progress store is created, and again in TearDown, so that saves cached
        // by one test do not reach the next.
        Heddlow::SaveGameHandler::ClearCache();
        GameObject* systems = world.Create("Systems");
        ticker = systems->AddComponent<Heddlow::Utilities::Ticker>();
        clock = systems->AddComponent<Zephyn::AudioSystem::Metronome>();
        clock->Init();
        GameObject* progress = world.Create("Progress");
        progress->SetActive(false);
        store = progress->AddComponent<Zephyn::ProgressHandler>();
        progress->SetActive(true);
        style = Engine::ScriptableObject::CreateInstance<Zephyn::PlanetStyleObject>();
        // Surface, side and alt are kept as members besides being put into the style, so a test
        // can compare a renderer's material with the very same object.
        surface = Engine::Material::Create("Lit", "surface");
        surface->SetColor("_BaseColor", Engine::Color(0.2f, 0.4f, 0.6f, 0.0f));
        side = Engine::Material::Create("Lit", "side");
        side->SetColor("_BaseColor", Engine::Color(0.1f, 0.1f, 0.1f, 1.0f));
        alt = Engine::Material::Create("Lit", "alt");
        style->blockSurfaceMaterial = surface;
        style->blockSideMaterial = side;
        style->blockSideAltMaterial = alt;
        style->pathMaterial = Engine::Material::Create("Lit", "path");
        style->pipeMaterial = Engine::Material::Create("Lit", "pipe");
        // A fixed seed makes random choices the same in each run.
        Engine::Random::InitState(7);
    }
    void TearDown() override { Heddlow::SaveGameHandler::ClearCache(); }

    Planet* MakePlanet(const std::string& id = "P") {
        GameObject* go = world.Create("Planet " + id);
        // Becomes the first half of the solution ids of the planet's puzzles. Two planets in one
        // test need different ids if their puzzles share a name.
        go->AddComponent<UniqueId>()->uniqueId = id;
        auto* holder = go->AddComponent<Zephyn::PlanetStyle>();
        // All planets of a test share this one style object, so a change to it is seen by each of
        // them.
        holder->currentStyle = style;
        Planet* planet = go->AddComponent<Planet>();
        planet->planetStyle = holder;
        return planet;
    }

    // A puzzle object beneath the planet with all its parts, added to the planet's list.
    PuzzleParts MakePuzzle(Planet* planet, const std::string& name) {
        // Without a planet the puzzle stands alone in the world: it has no parent, is on no list,
        // and SetUpPuzzles will not reach it.
        GameObject* go = world.Create(name, planet ? planet->transform() : nullptr);
        PuzzleParts p;
        p.puzzle = go->AddComponent<PuzzleController>();
        p.grid = go->AddComponent<PuzzleGrid>();
        p.path = go->AddComponent<Zephyn::PuzzlePathController>();
        p.cursor = go->AddComponent<Zephyn::PuzzleCursorController>();
        p.drawer = go->AddComponent<Zephyn::PuzzlePathDrawer>();
        p.audio = go->AddComponent<Zephyn::AudioSystem::PuzzleAudioController>();
        p.selection = go->AddComponent<Zephyn::PuzzleBlocks::PuzzleControllerInputHandler>();
        GameObject* cursor = world.Create("Cursor", go->transform());
        p.cursor->cursorObject = cursor;
        GameObject* restart = world.Create("Restart", go->transform());
        p.restartButton = restart->AddComponent<Zephyn::UI::OnPuzzleRestartButton>();
        p.puzzle->puzzleRestartButton = p.restartButton;
        if (planet) {
            // Works on a copy of the list, which is why it has to be handed back. Appending keeps
            // puzzles in the order they were made, which is also the order of their set-up.
            auto list = planet->Puzzles();
            list.emplace_back(p.puzzle);
            planet->SetPuzzles(list);
        }
        return p;
    }

    // A cell at local (x, 0, y) beneath parent, with a face, four sides and a body.
    GridCube* AddCell(Engine::Transform* parent, int x, int y, CellOptions o = {}) {
        GameObject* go = world.Create("Cell " + std::to_string(x) + "," + std::to_string(y), parent);
        // The grid's y runs along the world's z axis: cell (1, 2) stands at (1, 0, 2).
        go->transform()->SetLocalPosition(Vector3(float(x), 0.0f, float(y)));
        auto* cube = go->AddComponent<GridCube>();
        cube->isTraverseAble = o.open;
        cube->isSoundEmitter = o.emitter;
        cube->isPushAble = o.pushAble;
        cube->isMoveAble = o.moveAble;
        cube->isTeleport = o.teleport;
        GameObject* face = world.Create("Face", go->transform());
        face->AddComponent<Engine::MeshFilter>();
        cube->faceRenderer = face->AddComponent<Engine::MeshRenderer>();
        for (int i = 0; i < 4; ++i)
            cube->sideRenderers.emplace_back(world.Create("Side", go->transform())->AddComponent<Engine::MeshRenderer>());
        cube->gfxObject = world.Create("Body", go->transform());
        // The emitter flag alone would leave the cell without a pipe, so the objects are built
        // here as well.
        if (o.emitter) AddEmitter(cube);
        // Turned off last, so the cell and its children are all built while the object is still
        // active.
        if (!o.active) go->SetActive(false);
        return cube;
    }
    GridCube* AddCell(const PuzzleParts& p, int x, int y, CellOptions o = {}) {
        return AddCell(p.object()->transform(), x, y, o);
    }
    // A full field from (0, 0) to (w - 1, h - 1).
    std::vector<GridCube*> AddField(const PuzzleParts& p, int w, int h) {
        // Filled row by row, so cell (x, y) is at index y * w + x. In a field 3 wide, (1, 2) is at
        // 7.
        std::vector<GridCube*> cells;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) cells.push_back(AddCell(p, x, y));
        return cells;
    }
    // The pipe sits beneath a holder beneath its cell, as the scenes place it.
    Zephyn::PuzzleBlocks::SoundEmitter* AddEmitter(GridCube* cube) {
        // The extra level means the pipe is no direct child of the cell. The emitter is not
        // assigned to the cell here; tests read currentSoundEmitter after the set-up.
        GameObject* holder = world.Create("Emitter holder", cube->transform());
        GameObject* pipe = world.Create("Pipe", holder->transform());
        auto* emitter = pipe->AddComponent<Zephyn::PuzzleBlocks::SoundEmitter>();
        emitter->emitterRenderer = pipe->AddComponent<Engine::MeshRenderer>();
        return emitter;
    }
    TraceFeature* AddFeature(const PuzzleParts& p, const std::string& label, GridCube* cell = nullptr,
                             std::shared_ptr<std::vector<std::string>> trace = nullptr) {
        // Stands beneath its cell if it has one and otherwise beneath the puzzle object, as a
        // grid-wide feature. Add it before the set-up for its init to be traced.
        GameObject* go = world.Create(label, cell ? cell->transform() : p.object()->transform());
        auto* f = go->AddComponent<TraceFeature>();
        f->label = label;
        f->cell = cell;
        if (trace) f->trace = std::move(trace);
        return f;
    }

    // The planet's set-up of its puzzles: every Linkup, then every Init.
    static void SetUpPuzzles(Planet* planet) {
        // Two loops and not one, because puzzles can be connected in both directions: while the
        // first is initialised, a connected one later in the list has already been linked.
        for (const auto& ref : planet->Puzzles()) ref->Linkup();
        for (const auto& ref : planet->Puzzles()) ref->Init(planet);
    }
    static std::vector<Vector2Int> Positions(const std::vector<GridCube*>& cells) {
        std::vector<Vector2Int> out;
        // A null cell becomes (-99, -99), which lies outside the fields built here, so the result
        // keeps its length and a gap shows up at its own index.
        for (const GridCube* c : cells) out.push_back(c ? c->gridPosition : Vector2Int(-99, -99));
        return out;
    }
    template <class T>
    static std::vector<Vector2Int> Positions(const std::vector<Engine::Ref<T>>& objects) {
        // The same for lists of references: each is asked for its object first, and an empty one
        // gives the same placeholder.
        std::vector<Vector2Int> out;
        for (const auto& o : objects) out.push_back(o.get() ? o->gridPosition : Vector2Int(-99, -99));
        return out;
    }

    Heddlow::Utilities::Ticker* ticker = nullptr;
    Zephyn::AudioSystem::Metronome* clock = nullptr;
    Zephyn::ProgressHandler* store = nullptr;
    Zephyn::PlanetStyleObject* style = nullptr;
    Engine::Material* surface = nullptr;
    Engine::Material* side = nullptr;
    Engine::Material* alt = nullptr;
};

}  // namespace PuzzleTest
