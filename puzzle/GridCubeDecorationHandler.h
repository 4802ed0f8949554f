#pragma once
// Switches a cell's decoration objects (up to two top decorations and one side decoration per
// decoration style) and the side wall a side decoration replaces. The level tools drive it; the
// running game does not.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "puzzle/DecorationStyle.h"

namespace Zephyn {

class GridCubeDecorationHandler : public Engine::Behaviour {
    ZE_OBJECT(GridCubeDecorationHandler, "Zephyn.GridCubeDecorationHandler", Engine::Behaviour)

public:
    struct Decoration {
        DecorationStyle decorationStyle = DecorationStyle::Default;
        Engine::Ref<Engine::GameObject> topDecoration1;
        Engine::Ref<Engine::GameObject> topDecoration2;
        Engine::Ref<Engine::GameObject> sideDecoration;

        template <class V>
        void Reflect(V& v) {
            v("decorationStyle", decorationStyle);
            v("topDecoration1", topDecoration1);
            v("topDecoration2", topDecoration2);
            v("sideDecoration", sideDecoration);
        }
    };

    // How many top decorations show: 0, 1 or 2.
    int decorationAmount = 0;
    // One record per style; the first is the fallback. Never empty in content.
    std::vector<Decoration> decorations;
    // The four side walls: index 3 faces 0 degrees, 2 faces 90, 1 faces 180, 0 every other angle.
    std::vector<Engine::Ref<Engine::GameObject>> cubeSides;
    Engine::Ref<Engine::GameObject> teleportGraphic;
    // The side decoration shows, and the wall behind it hides.
    bool sideDecorationState = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("decorationAmount", decorationAmount);
        v("decorations", decorations);
        v("cubeSides", cubeSides);
        v("teleportGraphic", teleportGraphic);
        v("sideDecorationState", sideDecorationState);
    }

    void RuntimeSetDecorationStyle(DecorationStyle decorationStyle);
    // The first record of that style, else the first record; throws ArgumentOutOfRangeException
    // ("decorations") when there is none.
    const Decoration& GetDecorationFromStyle(DecorationStyle style) const;
    void SetTopDecorationAmount(DecorationStyle decorationStyle);
    void SetSideDecoration(DecorationStyle decorationStyle);
    // Null when the wall is missing.
    Engine::GameObject* GetSideWallFromRotation(int rotation) const;
    void EditorSetTeleport(bool state);
    void EditorSetSideDecoration(bool state);
    void EditorSetTopDecorationAmount(int amount);
    // Every side decoration turns 45 degrees about its vertical axis.
    void EditorRotateSideDecoration();

private:
    void ShowAllSides();
};

}  // namespace Zephyn
