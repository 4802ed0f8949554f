/*
 * Turns parsed puzzle sources into JSON: a template and a note player for each puzzle, and a
 * planet template whose named slots are replaced by full puzzles. A puzzle is built as a tree of
 * nested objects, and its parts point at each other by integer ids drawn from a range of the
 * puzzle's own. In a planet, the id ranges of all its puzzles are fixed before the first is built,
 * because connections name partners that may come later in the list. A content writer then stores
 * the results, leaves unchanged files alone and, as its last step, removes files that an earlier
 * run listed and this one did not write.
 */
#include "PuzzleTemplate.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "engine/core/math/Quaternion.h"

namespace PuzzleTools {

namespace fs = std::filesystem;

namespace {

// Ids of one puzzle's objects and components start at a base of their own; a connection's id
// depends only on its puzzle and label, so a partner can be named before it is written.
constexpr int kConnectionIds = 90000;
// Wider than the highest offset in use, 90026 for the fragment group, so neighbouring puzzles
// cannot collide. A puzzle based at 1000000 uses 1000002 to 1000008 for its own components, counts
// from 1000010 up to at most 1089999, and keeps 1090000 to 1090026 for its connections and its
// fragment group.
constexpr int kPuzzleIdStride = 1000000;

// These paths are written into the templates as they stand. Push blocks, ice blocks and bumpy
// blocks share kCuePush, and the switch shares kCueSelect with the push-block cubes, so a change
// to either is heard in more than one place.
const char* kCuePathDraw = "audio/cues/PathDraw.asset.json";
const char* kCueTeleport = "audio/cues/PathTeleport.asset.json";
const char* kCueComplete = "audio/cues/PuzzleComplete.asset.json";
const char* kCueRestart = "audio/cues/PuzzleRestart.asset.json";
const char* kCuePush = "audio/cues/PushBlock.asset.json";
const char* kCueSelect = "audio/cues/SelectCube.asset.json";

// Grid y lies along object z: a cell at grid (3, 2) stands at Vec(3, 0, 2), while Vec2 keeps the
// grid pair (3, 2) as it is.
Json Vec(float x, float y, float z) { return Json::array({x, y, z}); }
Json Vec2(Vector2Int v) { return Json::array({v.x, v.y}); }
// A reference is just an id, not checked here; whoever writes one must see to it that an object or
// component with that id is written too.
Json Ref(int id) { return Json{{"ref", id}}; }

// Keys are written in the order given, without sorting, so callers list them by rising time. Both
// tangents are zero, which makes the curve level at each key.
Json Curve(std::initializer_list<std::array<float, 2>> points) {
    Json keys = Json::array();
    for (const auto& p : points) keys.push_back(Json{{"time", p[0]}, {"value", p[1]}, {"inTangent", 0}, {"outTangent", 0}});
    return Json{{"keys", keys}};
}

// Hands out the ids of one puzzle. Counted ids start at base + 10 and depend on the order of the
// calls, so adding an object shifts the ids after it; ids that must be known ahead of time sit at
// fixed offsets outside the counted range.
class Tree {
public:
    Tree(int base, int rootId) : _base(base), _next(base + 10), _rootId(rootId) {}

    int Next() {
        const int id = _next++;
        // The counted range ends where the connection ids begin. Without this stop, a very large
        // puzzle would silently give a part the same id as a connection.
        if (id >= _base + kConnectionIds) throw SourceError("a puzzle too large for its template ids");
        return id;
    }
    int RootId() const { return _rootId; }
    int ControllerId() const { return _base + 2; }
    // Static because a partner's id must be worked out from the partner's base alone, before its
    // tree exists. Base 2000000 and label 'c' give 2090002; labels run from 'a' to 'z', offsets
    // 90000 to 90025.
    static int ConnectionId(int base, char label) { return base + kConnectionIds + (label - 'a'); }
    // The fragment group's component, named by its button before the group is written.
    int FragmentGroupId() const { return _base + kConnectionIds + 26; }
    int Base() const { return _base; }

    // The object's id is taken here, before those of its parts. A null position leaves the key out
    // altogether.
    Json Object(const std::string& name, Json position = nullptr) {
        Json o;
        o["id"] = Next();
        o["name"] = name;
        if (!position.is_null()) o["position"] = std::move(position);
        return o;
    }
    // A child with a mesh and its renderer; answers the renderer's id.
    int MeshPart(Json& parent, const std::string& name, const char* mesh, Json position, Json rotation, Json scale) {
        // The part is moved into the parent, so its renderer's id is the one handle left to
        // callers. Call this while the parent is still held by the caller, before it is itself
        // moved into its own parent. Null rotation or scale leaves that key out.
        Json o = Object(name, std::move(position));
        if (!rotation.is_null()) o["rotation"] = std::move(rotation);
        if (!scale.is_null()) o["scale"] = std::move(scale);
        // Drawn ahead of the filter's id so that it can be returned. If the part's object got 13,
        // the renderer is 14 and the filter 15.
        const int renderer = Next();
        o["components"] = Json::array({Json{{"type", "Engine.MeshFilter"}, {"id", Next()}, {"sharedMesh", mesh}},
                                       Json{{"type", "Engine.MeshRenderer"}, {"id", renderer}}});
        parent["children"].push_back(std::move(o));
        return renderer;
    }

private:
    int _base;
    int _next;
    // The id of the puzzle's root object. It comes from outside the counted range: 1 in a puzzle's
    // own template, the slot's id in a planet.
    int _rootId;
};

// One cell: the cell object with its body (top face and four sides), and the emitter, the
// connection or the push block's grip standing on it.
Json CellObject(Tree& t, const Cell& c, const PuzzleSource& p, const std::function<Json(char)>& partnerOf) {
    Json o = t.Object("Cell_" + std::to_string(c.position.x) + "_" + std::to_string(c.position.y),
                      Vec(float(c.position.x), 0.0f, float(c.position.y)));
    // Reserved before the cube component is written, because the emitter below refers to it. In a
    // template with base 0 the first cell outside the fragment group takes 10 for its object, 11
    // for its cube and 12 for its body.
    const int cubeId = t.Next();
    o["children"] = Json::array();
    Json body = t.Object("Body", Vec(0, 0, 0));
    // Read now, since body is moved into the cell further down and can't be asked afterwards.
    const int bodyId = body["id"];
    body["children"] = Json::array();
    const int face = t.MeshPart(body, "Face", "builtin/Quad.mesh", Vec(0, 0.5f, 0), Vec(90, 0, 0), nullptr);
    Json sides = Json::array();
    const float angles[4] = {0, 90, 180, 270};
    for (int i = 0; i < 4; ++i) {
        const float a = angles[i];
        // Each side stands half a cell out from the centre and is turned to match: 0 degrees is at
        // z -0.5, 90 at x 0.5, 180 at z 0.5 and 270 at x -0.5. The exact comparison of floats
        // holds because the angles are the literals listed above.
        const float sx = a == 90 ? 0.5f : (a == 270 ? -0.5f : 0.0f);
        const float sz = a == 0 ? -0.5f : (a == 180 ? 0.5f : 0.0f);
        sides.push_back(Ref(t.MeshPart(body, "Side" + std::to_string(i), "builtin/Quad.mesh", Vec(sx, 0, sz),
                                       Vec(0, -a, 0), nullptr)));
    }
    o["children"].push_back(std::move(body));

    Json cube{{"type", "Zephyn.GridCube"}, {"id", cubeId}};
    // A reversed beat cell is authored open too; its block closes it as it starts.
    cube["isTraverseAble"] = c.kind != CellKind::Closed && c.kind != CellKind::ToggleClosed;
    // A blocked cell is still traversable as authored; the two flags are separate, and closed
    // cells are the ones that lose isTraverseAble.
    if (c.kind == CellKind::Blocked) cube["isBlocked"] = true;
    if (c.kind == CellKind::Emitter) cube["isSoundEmitter"] = true;
    if (c.kind == CellKind::PushBlock) cube["isPushAble"] = true;
    if (c.kind == CellKind::FragmentButton) cube["isFragmentButton"] = true;
    if (c.kind == CellKind::Teleport) {
        cube["isTeleport"] = true;
        cube["teleportHoleMesh"] = "builtin/Cylinder.mesh";
    }
    cube["gfxObject"] = Ref(bodyId);
    cube["faceRenderer"] = Ref(face);
    cube["sideRenderers"] = sides;
    // The cube must stay the first component: the push-block step below patches components[0], and
    // PuzzleObject reads the cube's id from there for the fragment piece. The array holds a copy,
    // so later changes to the local cube would be lost.
    Json components = Json::array({cube});

    if (c.kind == CellKind::Emitter) {
        Json e = t.Object("Emitter", Vec(0, -1.1f, 0));
        e["children"] = Json::array();
        const int pipe = t.MeshPart(e, "Pipe", "builtin/Cylinder.mesh", Vec(0, 0, 0), nullptr, Vec(0.3f, 0.5f, 0.3f));
        e["components"] = Json::array(
            {Json{{"type", "Zephyn.PuzzleBlocks.SoundEmitter"}, {"id", t.Next()}, {"emitterRenderer", Ref(pipe)},
                  {"parentGridCube", Ref(cubeId)}}});
        o["children"].push_back(std::move(e));
    }
    // The button refers to the group by its fixed id, which works even when the button comes
    // before the first fragment cell in map order.
    if (c.kind == CellKind::FragmentButton) {
        Json b = t.Object("FragmentButton", Vec(0, 0, 0));
        b["children"] = Json::array();
        t.MeshPart(b, "Plate", "builtin/Cylinder.mesh", Vec(0, 0.5f, 0), nullptr, Vec(0.6f, 0.04f, 0.6f));
        b["components"] = Json::array({Json{{"type", "Zephyn.PuzzleBlocks.PuzzleFragmentButton"},
                                            {"id", t.Next()},
                                            {"connectedGroup", Ref(t.FragmentGroupId())}}});
        o["children"].push_back(std::move(b));
    }
    if (c.kind == CellKind::Connection) {
        // The map character is the label that ties the cell to its entry in the connection list.
        // Without an entry the exit falls back to (0, 1).
        const Connection* conn = p.FindConnection(c.symbol);
        Json k = t.Object("Connection", Vec(0, 0, 0));
        k["children"] = Json::array();
        const Vector2Int exit = conn ? conn->exit : Vector2Int(0, 1);
        // The bridge leaves the grid against the exit direction, half a cell past the cell's edge.
        const int bridge = t.MeshPart(k, "Bridge", "builtin/Quad.mesh", Vec(-0.75f * float(exit.x), 0.5f, -0.75f * float(exit.y)),
                                      Vec(90, 0, 0), Vec(0.5f, 0.5f, 1));
        // The id comes from the label, not the counter, so a partner puzzle works out the same
        // number through ConnectionId.
        Json pc{{"type", "Zephyn.PuzzleBlocks.PuzzleConnection"}, {"id", Tree::ConnectionId(t.Base(), c.symbol)}};
        // Null in a puzzle's own template, which knows no partners; a reference when the planet is
        // built and the partner puzzle is in it.
        pc["connectedPuzzleConnection"] = partnerOf(c.symbol);
        pc["fakePathRenderers"] = Json::array({Ref(bridge)});
        pc["pathExitDirection"] = Vec2(exit);
        k["components"] = Json::array({pc});
        o["children"].push_back(std::move(k));
    }
    if (c.kind == CellKind::PushBlock) {
        Json grip = t.Object("Grip", Vec(0, 0.55f, 0));
        const int gripId = t.Next();
        grip["components"] = Json::array({Json{{"type", "Zephyn.PushGripBox"}, {"id", gripId}}});
        o["children"].push_back(std::move(grip));
        // Written to components[0] because cube was already copied into the array.
        components[0]["pushGripBox"] = Ref(gripId);
        components[0]["pushAudioEvent"] = kCuePush;
        components[0]["audioSelectCube"] = kCueSelect;
        // The cell finds its push block through this reference; without it the cell adds one of
        // its own at load and warns.
        const int pushId = t.Next();
        components[0]["_pushBlock"] = Ref(pushId);
        components.push_back(Json{{"type", "Zephyn.PuzzleBlocks.PushBlock"}, {"id", pushId}});
    }
    const bool beat = c.kind == CellKind::BeatOpen || c.kind == CellKind::BeatClosed;
    if (c.kind == CellKind::ToggleOpen || c.kind == CellKind::ToggleClosed || beat) {
        // The block's own look stands in for the cell's body, which the block hides.
        Json look = t.Object(beat ? "Beat" : "Toggle", Vec(0, 0, 0));
        look["children"] = Json::array();
        const int top = t.MeshPart(look, "Top", "builtin/Quad.mesh", Vec(0, 0.5f, 0), Vec(90, 0, 0), Vec(0.9f, 0.9f, 1));
        const int side = t.MeshPart(look, "Rim", "builtin/Cube.mesh", Vec(0, 0.2f, 0), nullptr, Vec(0.9f, 0.55f, 0.9f));
        look["components"] = Json::array({Json{{"type", "Zephyn.PuzzleBlocks.ToggleBlockAnimation"},
                                               {"id", t.Next()},
                                               {"topRenderers", Json::array({Ref(top)})},
                                               {"sideRenderers", Json::array({Ref(side)})}}});
        o["children"].push_back(std::move(look));
        // The block component sits on the cell object beside the cube, not on the look. Double
        // tempo is one setting for the whole puzzle, while reverse is chosen per cell.
        if (beat) {
            // A reversed block starts closed: the cell stays open as authored and the block flips
            // it once when it starts.
            components.push_back(Json{{"type", "Zephyn.PuzzleBlocks.TempoBlock"},
                                      {"id", t.Next()},
                                      {"reverse", c.kind == CellKind::BeatClosed},
                                      {"doubleTempo", p.BeatDouble()}});
        } else {
            components.push_back(Json{{"type", "Zephyn.PuzzleBlocks.ToggleBlock"}, {"id", t.Next()}});
        }
    }
    o["components"] = components;
    return o;
}

// The switch that flips every toggle cell of its puzzle: beside the field's left edge, level with
// its middle row.
Json SwitchObject(Tree& t, const PuzzleSource& p) {
    // For a field from (0, 0) to (4, 6) the switch stands at x -1.5, one unit beyond the edge at
    // -0.5, and at z 3. Push-block cubes don't count toward the field, so one waiting on the left
    // doesn't move the switch.
    const Vector2Int lo = p.FieldMin(), hi = p.FieldMax();
    Json o = t.Object("Switch", Vec(float(lo.x) - 1.5f, 0.5f, 0.5f * float(lo.y + hi.y)));
    o["children"] = Json::array();
    t.MeshPart(o, "Lever", "builtin/Cylinder.mesh", Vec(0, 0, 0), nullptr, Vec(0.5f, 0.3f, 0.5f));
    o["components"] = Json::array({Json{{"type", "Zephyn.PuzzleBlocks.ToggleBlockToggler"},
                                        {"id", t.Next()},
                                        {"audioToggle", kCueSelect}}});
    return o;
}

// An ice or bumpy block on its cell: the block stands one unit above the cell layer, its body a
// child the block raises and sinks.
Json SlidingBlockObject(Tree& t, const Cell& c) {
    // Makes the block alone; the cell beneath it is an ordinary open cell that CellObject writes.
    const bool ice = c.kind == CellKind::Ice;
    Json o = t.Object(std::string(ice ? "IceBlock_" : "BumpyBlock_") + std::to_string(c.position.x) + "_" +
                          std::to_string(c.position.y),
                      Vec(float(c.position.x), 1.0f, float(c.position.y)));
    o["children"] = Json::array();
    Json gfx = t.Object("Gfx", Vec(0, 0, 0));
    const int gfxId = gfx["id"];
    gfx["children"] = Json::array();
    // The body hangs half a unit below the block: 1.0 - 0.5 puts its centre at 0.5, the height of
    // the cell's top face.
    t.MeshPart(gfx, "Body", ice ? "builtin/Cube.mesh" : "builtin/Sphere.mesh", Vec(0, -0.5f, 0), nullptr,
               ice ? Vec(0.8f, 0.8f, 0.8f) : Vec(0.85f, 0.6f, 0.85f));
    o["children"].push_back(std::move(gfx));
    Json block{{"type", ice ? "Zephyn.PuzzleBlocks.IceBlock" : "Zephyn.PuzzleBlocks.BumpyBlock"}, {"id", t.Next()}};
    block["gfxObject"] = Ref(gfxId);
    if (ice) {
        block["moveEvent"] = kCuePush;
        // Preview offset in cells over the drag, as the path head leans toward its next cell.
        block["dragEfficiencyCurve"] = Curve({{0, 0}, {0.55f, 0.4f}, {1, 0.5f}});
        block["badDragEfficiencyCurve"] = Curve({{0, 0}, {0.55f, 0.1f}, {1, 0.12f}});
    } else {
        block["pushAudioEvent"] = kCuePush;
    }
    o["components"] = Json::array({block});
    return o;
}

// A moving obstacle on its start cell, a direct child of the puzzle, since it finds its cell by its
// own position: one unit above the cell layer, as it stands once risen.
Json ObstacleObject(Tree& t, const Cell& c, const ObstacleSetting& setting) {
    Json o = t.Object("Obstacle_" + std::to_string(c.position.x) + "_" + std::to_string(c.position.y),
                      Vec(float(c.position.x), 1.0f, float(c.position.y)));
    o["children"] = Json::array();
    t.MeshPart(o, "Body", "builtin/Cube.mesh", Vec(0, -0.5f, 0), nullptr, Vec(0.7f, 0.7f, 0.7f));
    // The beat and the first direction belong to this one obstacle; the puzzle's "beat double"
    // setting plays no part here.
    Json mover{{"type", "Zephyn.TempoMovingObstacle"}, {"id", t.Next()}};
    mover["doubleTempo"] = setting.doubleTempo;
    mover["initialMoveDirection"] = Vec2(setting.direction);
    // A leg overshoots a little and settles; a bump leans a third of a cell toward the wall.
    mover["moveCurve"] = Curve({{0, 0}, {0.7f, 1.08f}, {1, 1}});
    mover["blockedMoveCurve"] = Curve({{0, 1}, {0.4f, 0.67f}, {1, 1}});
    o["components"] = Json::array({mover});
    return o;
}

// The puzzle object: its seven parts on the object, its cells, path head, preview bar, start
// marker, playhead and restart area beneath it.
Json PuzzleObject(Tree& t, const PlanetSource& planet, const PuzzleSource& p, const std::function<Json(char)>& partnerOf,
                  const Json& partnerPuzzles) {
    // The order of the steps below sets the counted ids, while the ids of the seven components are
    // fixed offsets from the base and do not move when cells are added.
    Json o;
    o["id"] = t.RootId();
    o["name"] = p.name;
    o["children"] = Json::array();
    // The fragment cells are children of their group, which stands at the puzzle's origin when in
    // place so that their grid positions read as authored; displaced, it floats up and turns.
    Json group;
    // A cell goes under either the puzzle or the fragment group, never both. Both ways use the
    // same CellObject, so positions stay in grid coordinates.
    for (const Cell& c : p.cells) {
        if (c.kind != CellKind::Fragment) {
            o["children"].push_back(CellObject(t, c, p, partnerOf));
            continue;
        }
        // The group is made at the first fragment cell, so a puzzle without such cells gets none.
        if (group.is_null()) {
            group = t.Object("FragmentGroup", Vec(0, 0, 0));
            group["children"] = Json::array();
            group["components"] = Json::array({Json{{"type", "Zephyn.PuzzleBlocks.PuzzleFragmentGroup"},
                                                    {"id", t.FragmentGroupId()},
                                                    {"fragmentedPosition", Vec(0.35f, 1.6f, -0.35f)},
                                                    {"rotation", 12.0f}}});
        }
        group["children"].push_back(CellObject(t, c, p, partnerOf));
    }
    if (!group.is_null()) {
        // A broken planet splits its puzzles into pieces, each a group of cells that share one
        // parent. The fragment cells' parent is their fragment group, not the grid, so they get a
        // piece of their own inside it: left to the grid's random pieces, they would be carried
        // off by a piece that hands them back to the grid instead of to their group.
        Json piece = t.Object("BrokenPiece", Vec(0, 0, 0));
        Json cells = Json::array();
        // Must run before the piece joins the group's children: at this point they are all cells,
        // and the first component of each is its cube.
        for (const Json& cell : group["children"]) cells.push_back(Ref(cell["components"][0]["id"].get<int>()));
        piece["components"] = Json::array(
            {Json{{"type", "Zephyn.PuzzleBlocks.FragmentGroup"}, {"id", t.Next()}, {"gridCubeList", std::move(cells)}}});
        group["children"].push_back(std::move(piece));
        o["children"].push_back(std::move(group));
    }
    // Blocks are separate children of the puzzle, written after the cells, so a block isn't a
    // child of the cell it stands on.
    for (const Cell& c : p.cells)
        if (c.kind == CellKind::Ice || c.kind == CellKind::Bumpy) o["children"].push_back(SlidingBlockObject(t, c));
    // An obstacle cell without a setting keeps its open cell and gets no obstacle.
    for (const Cell& c : p.cells)
        if (c.kind == CellKind::Obstacle)
            if (const ObstacleSetting* setting = p.ObstacleOn(c.position))
                o["children"].push_back(ObstacleObject(t, c, *setting));
    if (p.switchLine) o["children"].push_back(SwitchObject(t, p));

    // A puzzle without a start puts its head, preview, marker and playhead at (0, 0); hasLoopPoint
    // below is then false, which tells this apart from a real start at (0, 0).
    const Vector2Int start = p.start.value_or(Vector2Int(0, 0));
    Json head = t.Object("LineEnd", Vec(float(start.x), 0, float(start.y)));
    // Component ids that other parts refer to are drawn and kept in locals before their object is
    // moved into the puzzle.
    const int headId = t.Next();
    head["children"] = Json::array();
    Json gfx = t.Object("Gfx", Vec(0, 0.55f, 0));
    const int gfxId = gfx["id"];
    gfx["children"] = Json::array();
    t.MeshPart(gfx, "Knob", "builtin/Sphere.mesh", Vec(0, 0, 0), nullptr, Vec(0.45f, 0.45f, 0.45f));
    head["children"].push_back(std::move(gfx));
    head["components"] = Json::array({Json{{"type", "Zephyn.PuzzleLineEnd"}, {"id", headId}, {"gfxHolder", Ref(gfxId)}}});
    o["children"].push_back(std::move(head));

    Json preview = t.Object("PathPreview", Vec(float(start.x), 0.5f, float(start.y)));
    const int previewId = preview["id"];
    // Zero scale gives the bar no extent as authored; the path component holds a reference to this
    // object.
    preview["scale"] = Vec(0, 0, 0);
    preview["components"] = Json::array({Json{{"type", "Engine.MeshFilter"}, {"id", t.Next()}, {"sharedMesh", "builtin/Cube.mesh"}},
                                         Json{{"type", "Engine.MeshRenderer"}, {"id", t.Next()}}});
    o["children"].push_back(std::move(preview));

    Json marker = t.Object("StartMarker", Vec(float(start.x), 0.5f, float(start.y)));
    const int markerId = marker["id"];
    marker["children"] = Json::array();
    t.MeshPart(marker, "Ring", "builtin/Cylinder.mesh", Vec(0, 0, 0), nullptr, Vec(0.7f, 0.03f, 0.7f));
    o["children"].push_back(std::move(marker));

    Json playhead = t.Object("Playhead", Vec(float(start.x), 0.6f, float(start.y)));
    const int playheadId = playhead["id"];
    // Authored inactive; the cursor component below refers to it.
    playhead["active"] = false;
    playhead["children"] = Json::array();
    t.MeshPart(playhead, "Ball", "builtin/Sphere.mesh", Vec(0, 0, 0), nullptr, Vec(0.35f, 0.35f, 0.35f));
    o["children"].push_back(std::move(playhead));

    // The click area covers the field and leaves out push-block cubes.
    const Vector2Int lo = p.FieldMin(), hi = p.FieldMax();
    Json restart = t.Object("RestartArea", Vec(0, 0, 0));
    const int colliderId = t.Next();
    const int buttonId = t.Next();
    // Positions are cell centres, so the size is the difference plus one. A field from (0, 0) to
    // (4, 6) gets centre (2, 0.5, 3) and size (5, 1, 7).
    restart["components"] = Json::array(
        {Json{{"type", "Engine.BoxCollider"},
              {"id", colliderId},
              {"center", Vec(float(lo.x + hi.x) * 0.5f, 0.5f, float(lo.y + hi.y) * 0.5f)},
              {"size", Vec(float(hi.x - lo.x + 1), 1, float(hi.y - lo.y + 1))}},
         Json{{"type", "Zephyn.UI.OnPuzzleRestartButton"}, {"id", buttonId}, {"thisCollider", Ref(colliderId)}}});
    o["children"].push_back(std::move(restart));

    Json controller{{"type", "Zephyn.PuzzleController"}, {"id", t.ControllerId()}};
    // The bare puzzle name, without the planet id that PlanetSource::PuzzleID puts in front of it.
    controller["puzzleID"] = p.name;
    // References to the controllers of partner puzzles; empty in a puzzle's own template.
    controller["connectedPuzzleControllers"] = partnerPuzzles;
    controller["isIntroPuzzle"] = p.intro;
    controller["customRotation"] = Vec(p.rotation[0], p.rotation[1], p.rotation[2]);
    controller["puzzleRestartButton"] = Ref(buttonId);
    controller["audioPuzzleRestart"] = kCueRestart;

    Json path{{"type", "Zephyn.PuzzlePathController"}, {"id", t.Base() + 4}};
    path["startPosition"] = Vec2(start);
    path["hasLoopPoint"] = p.HasLoopPoint();
    path["cubeAngle"] = p.cubeAngle;
    // This is the extra turn of the drag mapping; the controller's key of the same name holds the
    // three camera angles instead.
    path["customRotation"] = p.turn;
    path["lineEnd"] = Ref(headId);
    path["linePathPreview"] = Ref(previewId);
    path["startIndicator"] = Ref(markerId);
    // Head offset in cells against drag length in world units: a slide starts at 0.45 (0.7
    // backwards), so the head leans toward the next cell until then.
    path["dragEfficiencyCurve"] = Curve({{0, 0}, {0.45f, 0.4f}, {1, 0.5f}});
    path["badDragEfficiencyCurve"] = Curve({{0, 0}, {0.45f, 0.1f}, {1, 0.12f}});
    path["backwardsEfficiencyCurve"] = Curve({{0, 0}, {0.7f, -0.3f}, {1, -0.35f}});
    path["pathDrawTrigger"] = kCuePathDraw;
    path["audioTriggerIntroPuzzleComplete"] = kCueComplete;
    path["audioPathTeleport"] = kCueTeleport;

    // The ids run from base + 2 to base + 8, below base + 10 where counting starts. The
    // controller's must stay at base + 2, since partner puzzles refer to it by that offset.
    o["components"] = Json::array({
        controller,
        Json{{"type", "Zephyn.PuzzleGrid"}, {"id", t.Base() + 3}},
        path,
        Json{{"type", "Zephyn.PuzzleCursorController"}, {"id", t.Base() + 5}, {"cursorObject", Ref(playheadId)}},
        Json{{"type", "Zephyn.PuzzlePathDrawer"},
             {"id", t.Base() + 6},
             {"initialPathColor", Json::array({0.85f, 0.85f, 0.9f, 1})},
             {"pathCompleteColor", Json::array({1.0f, 0.86f, 0.4f, 1})}},
        Json{{"type", "Zephyn.AudioSystem.PuzzleAudioController"}, {"id", t.Base() + 7}, {"audioPlayer", NotePlayerPath(planet, p)}},
        Json{{"type", "Zephyn.PuzzleBlocks.PuzzleControllerInputHandler"}, {"id", t.Base() + 8}},
    });
    return o;
}

// Lists each partner once, in the order of the connections: links to A, B and A again give two
// references. A link back into the same puzzle and a name the planet doesn't have are left out.
Json PartnerPuzzles(const PlanetSource& planet, const PuzzleSource& p, const std::function<int(const PuzzleSource&)>& idOf) {
    Json list = Json::array();
    std::set<std::string> named;
    for (const Connection& c : p.connections) {
        const PuzzleSource* partner = planet.FindPuzzle(c.partnerPuzzle);
        // The check against the puzzle itself compares addresses, so p must be the planet's own
        // element and not a copy. The insert comes last, so a name is marked as seen only when its
        // reference is added.
        if (partner && partner != &p && named.insert(partner->name).second) list.push_back(Ref(idOf(*partner)));
    }
    return list;
}

// All or nothing: one entry that isn't a number, or a length other than three, gives the whole
// fallback.
Engine::Vector3 Vector3Of(const Json& j, Engine::Vector3 fallback) {
    if (!j.is_array() || j.size() != 3) return fallback;
    for (const auto& v : j)
        if (!v.is_number()) return fallback;
    return Engine::Vector3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
}

// Moves the slot's position back by half the field, turned by the slot's rotation, so that the
// field's middle lands where the slot was. A field from (0, 0) to (4, 6) has its middle at (2, 0,
// 3); an unturned slot at (0, 10, 0) gives (-2, 10, -3).
Json CentredPosition(const Json& slot, const PuzzleSource& p, const std::string& baseFile) {
    const Engine::Vector3 at = slot.contains("position") ? Vector3Of(slot["position"], Engine::Vector3::zero) : Engine::Vector3::zero;
    Engine::Quaternion turn = Engine::Quaternion::identity;
    if (slot.contains("rotation")) {
        const Json& r = slot["rotation"];
        if (r.is_array()) {
            // An array that isn't three numbers counts as no rotation, while a value that is
            // neither an array nor a four-part quaternion is an error.
            turn = Engine::Quaternion::Euler(Vector3Of(r, Engine::Vector3::zero));
        } else if (r.is_object() && r.contains("quaternion") && r["quaternion"].is_array() && r["quaternion"].size() == 4) {
            const Json& q = r["quaternion"];
            turn = Engine::Quaternion(q[0].get<float>(), q[1].get<float>(), q[2].get<float>(), q[3].get<float>());
        } else {
            throw SourceError(baseFile + ": the slot " + p.name + ": rotation: expected [x, y, z] or {\"quaternion\": [...]}");
        }
    }
    const Vector2Int lo = p.FieldMin(), hi = p.FieldMax();
    const Engine::Vector3 half(0.5f * float(lo.x + hi.x), 0.0f, 0.5f * float(lo.y + hi.y));
    const Engine::Vector3 placed = at - turn * half;
    return Vec(placed.x, placed.y, placed.z);
}

// Walks the whole document and raises out to the largest integer found under an "id" key. Values
// under "ref" are not counted, and out is never lowered, so the caller sets the floor.
void MaxId(const Json& j, int& out) {
    if (j.is_object()) {
        if (auto it = j.find("id"); it != j.end() && it->is_number_integer()) out = std::max(out, it->get<int>());
        for (const auto& [k, v] : j.items()) MaxId(v, out);
    } else if (j.is_array()) {
        for (const auto& v : j) MaxId(v, out);
    }
}

}  // namespace

std::string PuzzleTemplatePath(const PlanetSource& planet, const PuzzleSource& puzzle) {
    return "puzzles/" + planet.name + "/" + puzzle.name + ".prefab.json";
}

// The puzzle's audio component stores this same path, so the file written and the reference to it
// agree as long as both use this function.
std::string NotePlayerPath(const PlanetSource& planet, const PuzzleSource& puzzle) {
    return "puzzles/" + planet.name + "/" + puzzle.name + "Notes.asset.json";
}

// Serves twice: below the content folder it finds the planet's base, and below the output folder
// it names the filled planet.
std::string PlanetTemplatePath(const PlanetSource& planet) { return "world/planets/" + planet.name + ".prefab.json"; }

Json PuzzleTemplate(const PlanetSource& planet, const PuzzleSource& puzzle) {
    // Base 0 and root id 1 put the controller at 2 and the first counted id at 10.
    Tree t(0, 1);
    auto noPartner = [](char) { return Json(nullptr); };
    Json root = PuzzleObject(t, planet, puzzle, noPartner, Json::array());
    return Json{{"objects", Json::array({root})}};
}

Json NotePlayer(const PlanetSource& planet, const PuzzleSource& puzzle) {
    (void)planet;
    const NoteModel& n = puzzle.notes;
    Json a;
    // Indexed by the value of Kind, so the order must follow the enum: Sequence, Chords,
    // Percussion.
    const char* types[] = {"Zephyn.AudioSystem.PuzzleAudioPlayerSequence", "Zephyn.AudioSystem.PuzzleAudioPlayerChords",
                           "Zephyn.AudioSystem.PuzzleAudioPlayerPercussion"};
    a["type"] = types[int(n.kind)];
    a["name"] = puzzle.name + "Notes";
    a["instrumentObject"] = n.instrument;
    a["playbackRate"] = n.playbackRate;
    // Sequence and Chords each use their own key for the select style. Percussion writes neither
    // notes nor a style.
    if (n.kind == NoteModel::Kind::Sequence) {
        a["noteSelectStyle"] = n.selectStyle;
        a["noteSequence"] = n.degrees;
    } else if (n.kind == NoteModel::Kind::Chords) {
        a["chordSelectStyle"] = n.selectStyle;
        Json chords = Json::array();
        // A chord is wrapped in an object of its own: degrees 0, 2, 4 become {"notes": [0, 2, 4]}.
        for (const auto& c : n.chords) chords.push_back(Json{{"notes", c}});
        a["chords"] = chords;
        a["strumDuration"] = 0.25f;
        a["strumHumanize"] = 0.3f;
    }
    return a;
}

Json PlanetTemplate(const PlanetSource& planet, const Json& base, const std::string& baseFile) {
    if (!base.is_object() || !base.contains("objects") || !base["objects"].is_array() || base["objects"].empty())
        throw SourceError(baseFile + ": /objects: expected the planet's object");
    // Work goes on in a copy, and only puzzle slots under the first object are replaced; its other
    // children and any further objects pass through unchanged.
    Json out = base;
    Json& root = out["objects"][0];
    if (!root.contains("children") || !root["children"].is_array())
        throw SourceError(baseFile + ": /objects/0/children: the planet has no puzzle slots");
    int maxId = 0;
    MaxId(base, maxId);
    // Rounds up to the first whole stride above every id in the base. A largest id of 4210 gives
    // 1000000; a largest id of 1000000 gives 2000000.
    const int first = ((maxId / kPuzzleIdStride) + 1) * kPuzzleIdStride;

    // All three are keyed by puzzle name, so names must be unique within the planet.
    std::map<std::string, int> slotIndex, slotId, puzzleBase;
    for (size_t i = 0; i < root["children"].size(); ++i) {
        const Json& child = root["children"][i];
        // If two children share a name, the later one becomes the slot.
        if (child.contains("name") && child["name"].is_string()) slotIndex[child["name"].get<std::string>()] = int(i);
    }
    // This pass finds every slot and fixes every base before anything is built. Merged into the
    // next loop, it would leave links to later puzzles without a partner.
    for (size_t k = 0; k < planet.puzzles.size(); ++k) {
        const PuzzleSource& p = planet.puzzles[k];
        auto it = slotIndex.find(p.name);
        if (it == slotIndex.end())
            throw SourceError(baseFile + ": /objects/0/children: no slot named " + p.name + " for the puzzle of " + planet.file);
        const Json& slot = root["children"][size_t(it->second)];
        // The slot's id becomes the puzzle's root id, so references to the slot elsewhere in the
        // planet still lead to the puzzle. The next loop relies on this check.
        if (!slot.contains("id") || !slot["id"].is_number_integer())
            throw SourceError(baseFile + ": /objects/0/children/" + std::to_string(it->second) + "/id: the slot " + p.name +
                              " has no id");
        slotId[p.name] = slot["id"].get<int>();
        // With a first base of 1000000, the third puzzle, k = 2, gets 3000000.
        puzzleBase[p.name] = first + int(k) * kPuzzleIdStride;
    }
    for (const PuzzleSource& p : planet.puzzles) {
        // Slots are overwritten in place, and none is added or removed, so the stored indices stay
        // good through the loop.
        Json& slot = root["children"][size_t(slotIndex[p.name])];
        const int base = puzzleBase[p.name];
        Tree t(base, slotId[p.name]);
        auto partnerOf = [&](char label) -> Json {
            const Connection* c = p.FindConnection(label);
            // Tested with count, since operator[] would add a missing name with base 0 and yield
            // an id outside the partner's range.
            if (!c || !puzzleBase.count(c->partnerPuzzle)) return nullptr;
            return Ref(Tree::ConnectionId(puzzleBase[c->partnerPuzzle], c->partnerLabel));
        };
        // The 2 must match Tree::ControllerId; the partner's tree may not exist yet, so the id is
        // worked out from its base.
        auto controllerOf = [&](const PuzzleSource& q) { return puzzleBase[q.name] + 2; };
        Json made = PuzzleObject(t, planet, p, partnerOf, PartnerPuzzles(planet, p, controllerOf));
        // The slot keeps its place on the planet, and the grid is centred on it: cells stand at
        // (x, 0, y) of the puzzle, so the puzzle moves back by half the field in its own plane.
        for (const char* key : {"rotation", "scale", "active"})
            if (slot.contains(key)) made[key] = slot[key];
        // Has to come before the assignment below, which replaces the slot this reads from.
        made["position"] = CentredPosition(slot, p, baseFile);
        slot = std::move(made);
    }
    return out;
}

ContentWriter::ContentWriter(fs::path root, std::string manifest) : _root(std::move(root)), _manifest(std::move(manifest)) {}

void ContentWriter::Write(const std::string& contentPath, const std::string& bytes) {
    const fs::path full = _root / contentPath;
    fs::create_directories(full.parent_path());
    // Recorded before the comparison, so a file that is left as it was still enters the manifest
    // and Finish doesn't remove it as stale.
    _files.push_back(contentPath);
    {
        // The inner scope closes the reader before the same file is opened for writing. Equal
        // bytes end the call early, leaving the file's time untouched and _written uncounted; a
        // file that can't be opened goes on to be written.
        std::ifstream in(full, std::ios::binary);
        if (in) {
            std::ostringstream ss;
            ss << in.rdbuf();
            if (ss.str() == bytes) return;
        }
    }
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw SourceError(full.string() + ": cannot be written");
    ++_written;
}

void ContentWriter::WriteJson(const std::string& contentPath, const Json& value) { Write(contentPath, value.dump(2) + "\n"); }

// Call once, after the last Write: a path in the old manifest that hasn't been written by now is
// deleted. When a run throws before this point, nothing is deleted and the old manifest stays.
void ContentWriter::Finish() {
    const fs::path manifest = _root / _manifest;
    std::set<std::string> now(_files.begin(), _files.end());
    // On a first run there is no manifest to open, and the loop reads nothing.
    std::ifstream previous(manifest);
    for (std::string line; std::getline(previous, line);) {
        // Only plain relative paths this tool wrote: a damaged manifest must not reach outside.
        if (line.empty() || line[0] == '/' || line.find("..") != std::string::npos || now.count(line)) continue;
        // The error_code form doesn't throw, so a stale file that is already gone or can't be
        // removed doesn't stop the run.
        std::error_code ec;
        fs::remove(_root / line, ec);
    }
    // Closed before the same path is truncated for the new list.
    previous.close();
    std::string list;
    // Sorted and free of duplicates, so the manifest doesn't depend on the order in which files
    // were written.
    std::vector<std::string> sorted(now.begin(), now.end());
    for (const std::string& f : sorted) list += f + "\n";
    fs::create_directories(manifest.parent_path());
    std::ofstream out(manifest, std::ios::binary | std::ios::trunc);
    out << list;
    if (!out) throw SourceError(manifest.string() + ": cannot be written");
}

size_t GeneratePuzzles(const std::vector<PlanetSource>& planets, const fs::path& contentDir, const fs::path& outDir) {
    ContentWriter out(outDir, "puzzles/puzzles-manifest.txt");
    for (const PlanetSource& planet : planets) {
        for (const PuzzleSource& p : planet.puzzles) {
            // This copy stands alone, with null partners; the same puzzle is built again, with its
            // links and other ids, inside the planet template below.
            out.WriteJson(PuzzleTemplatePath(planet, p), PuzzleTemplate(planet, p));
            out.WriteJson(NotePlayerPath(planet, p), NotePlayer(planet, p));
        }
        const fs::path base = contentDir / PlanetTemplatePath(planet);
        // A planet without a base template still gets its puzzles and note players, just no planet
        // file.
        if (!fs::exists(base)) continue;
        std::ifstream in(base, std::ios::binary);
        const std::string shown = "content/" + PlanetTemplatePath(planet);
        // With exceptions off, a parse failure comes back as a discarded value, which is then
        // reported as a SourceError naming the file.
        const Json doc = Json::parse(in, nullptr, false);
        if (doc.is_discarded()) throw SourceError(shown + ": not valid JSON");
        out.WriteJson(PlanetTemplatePath(planet), PlanetTemplate(planet, doc, shown));
    }
    // Reached once all planets are done, so that files of later planets aren't taken for stale
    // ones.
    out.Finish();
    return out.Files();
}

}  // namespace PuzzleTools
