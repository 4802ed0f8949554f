#pragma once
// A 1920 x 1080 screen with one overlay canvas scaled against a 960 x 720 reference: matching the
// width gives a factor of 2 (canvas 960 x 540), matching the height 1.5 (canvas 1280 x 720).
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"

namespace UiTest {

class UiFixture : public Engine::Testing::WorldTest {
protected:
    void SetUp() override { Engine::Screen::SetSize(1920, 1080); }
    void TearDown() override { Engine::Screen::Reset(); }

    Engine::Canvas* MakeCanvas(const std::string& name, float match = 0.0f, int sortingOrder = 0) {
        Engine::GameObject* go = world.Create(name);
        go->AddComponent<Engine::RectTransform>();
        auto* scaler = go->AddComponent<Engine::CanvasScaler>();
        scaler->uiScaleMode = Engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = Engine::Vector2(960, 720);
        scaler->matchWidthOrHeight = match;
        auto* canvas = go->AddComponent<Engine::Canvas>();
        canvas->sortingOrder = sortingOrder;
        Engine::Canvas::ForceUpdateCanvases();
        return canvas;
    }

    // A UI object under parent with point anchors at the centre.
    Engine::RectTransform* MakeRect(const std::string& name, Engine::Component* parent, Engine::Vector2 position = {},
                                    Engine::Vector2 size = {100, 100}) {
        Engine::GameObject* go = world.Create(name, parent->transform());
        auto* rt = go->AddComponent<Engine::RectTransform>();
        rt->SetAnchoredPosition(position);
        rt->SetSizeDelta(size);
        return rt;
    }

    template <class G = Engine::Image>
    G* MakeGraphic(const std::string& name, Engine::Component* parent, Engine::Vector2 position = {},
                   Engine::Vector2 size = {100, 100}) {
        return MakeRect(name, parent, position, size)->gameObject()->template AddComponent<G>();
    }
};

// The same with an event system, for tests of what a screen point hits.
class RaycastFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        events = world.Create("EventSystem")->AddComponent<Engine::EventSystem>();
    }
    // The names of the objects hit at point, front to back.
    std::vector<std::string> HitsAt(Engine::Vector2 point) {
        std::vector<std::string> names;
        for (const Engine::RaycastResult& r : events->RaycastAll(point))
            names.push_back(r.gameObject ? r.gameObject->name() : "(null)");
        return names;
    }

    Engine::EventSystem* events = nullptr;
};

}  // namespace UiTest
