/*
 * Builds a settings panel in a test world and drives it by direct calls. A test calls MakeMenu,
 * shows the panel, steps the world to let time pass and sends input with Stick and Press, which
 * call a receiver's handlers without going through the router. The router matters when Attached
 * asks whether a receiver is registered with it. The selectors on the pages are probes that record
 * calls in plain fields, so a test reads the page's decisions from them. Probes are kept per page
 * in the order the pages were made.
 */
#pragma once
// A settings menu built in code: the panel with its entries (Graphics, Audio, Other, Back, Quit,
// Credits) and pages of selectors, the scheduler and the input router, stepped on simulated time.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/input/InputHandler.h"
#include "foundation/input/InputTestSupport.h"
#include "foundation/settings/GameSettingsHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UISettingSectionButton.h"
#include "ui/UISettingsPanel.h"
#include "ui/UISettingsSection.h"
#include "ui/UISettingsSelectorBase.h"
#include "ui/ZephynUIButton.h"

namespace SettingsTest {

using namespace Engine;
using namespace Zephyn;
using namespace Zephyn::UI;

// A selector that records what its page asks of it.
class ProbeSelector : public UISettingsSelectorBase {
    ZE_OBJECT(ProbeSelector, "Tests.ProbeSelector", UISettingsSelectorBase)

public:
    int applied = 0;
    int taps = 0;
    std::vector<int> sideways;
    bool selected = false;
    bool suspend = false;
    void ApplySetting() override { ++applied; }
    void DoTap() override { ++taps; }
    void ChangeValueHorizontal(int direction) override { sideways.push_back(direction); }
    void SetSelected(bool state) override { selected = state; }
    // Copies the flag on the probe's own update, so a test that changes suspend must step the
    // world before the page can see it.
    void Update() override { _inputSuspended = suspend; }
    // Plays the part of a player changing the value: it marks the selector dirty without touching
    // any of the recorded fields.
    void Change() { MarkDirty(); }
};

class MenuWorld : public ::testing::Test {
protected:
    static constexpr float kWidth = 800.0f;

    // Controller mode is set through a static call and some tests turn it on, so it is put back to
    // false before each test.
    void SetUp() override {
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        router = world.Create("Input")->AddComponent<Heddlow::InputHandler>();
        XPlatInputTestAccess::ControllerMode(false);
    }

    RectTransform* Rect(GameObject* go, Vector2 size, Vector2 position = {}) {
        auto* rect = go->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    // Makes an entry 600 by 100 at height y. The button and the label text are wired in by hand,
    // because nothing else here fills uiButton and buttonText. A null parent is allowed, and
    // MakePage uses it for its own buttons.
    UISettingSectionButton* MakeEntry(const std::string& name, Transform* parent, SectionType type, float y) {
        GameObject* go = world.Create(name, parent);
        Rect(go, {600, 100}, {0, y});
        go->AddComponent<Image>();
        auto* entry = go->AddComponent<UISettingSectionButton>();
        entry->sectionType = type;
        entry->uiButton = Ref<ZephynUIButton>(go->AddComponent<ZephynUIButton>());
        GameObject* label = world.Create(name + " label", go->transform());
        Rect(label, {600, 100});
        entry->buttonText = Ref<Text>(label->AddComponent<Text>());
        return entry;
    }

    // A page of probes of the given heights, its Apply button and, when asked, its Back entry.
    UISettingsSection* MakePage(SectionType type, const std::vector<float>& heights, bool withBack = false) {
        // The page is made under the panel, so panel must already be set; MakeMenu does that
        // before it asks for pages.
        GameObject* go = world.Create("Page " + std::to_string(static_cast<int>(type)), panel->transform());
        Rect(go, {kWidth, 600});
        auto* page = go->AddComponent<UISettingsSection>();
        page->sectionType = type;
        page->showBackButton = withBack;
        // This reference points into pageProbes and is good only until the next page is added,
        // which may move the vector's elements.
        std::vector<ProbeSelector*>& probes = pageProbes.emplace_back();
        for (size_t i = 0; i < heights.size(); ++i) {
            GameObject* item = world.Create("Selector " + std::to_string(i), go->transform());
            Rect(item, {600, heights[i]}, {0, -100.0f * static_cast<float>(i)});
            probes.push_back(item->AddComponent<ProbeSelector>());
        }
        // Both buttons are made for every page; withBack merely sets showBackButton. They share
        // the type Back, so a test tells them apart by the field and not by sectionType.
        page->applyButton = Ref<UISettingSectionButton>(MakeEntry("Apply", nullptr, SectionType::Back, 0));
        page->backButton = Ref<UISettingSectionButton>(MakeEntry("Back", nullptr, SectionType::Back, 0));
        panel->sections.emplace_back(page);
        return page;
    }

    // Six entries and, unless told otherwise, a Graphics page of two selectors (100 and 80 high)
    // and an Audio page with a Back entry.
    void MakeMenu(bool pages = true) {
        GameObject* go = world.Create("Settings menu");
        // The root is switched off before the panel and its children are added, so the whole menu
        // is assembled under an inactive object and stays that way until a test shows it.
        go->SetActive(false);
        Rect(go, {kWidth, 0});
        panel = go->AddComponent<UISettingsPanel>();
        GameObject* main = world.Create("Main section", go->transform());
        panel->mainSection = Ref<GameObject>(main);
        // The order is relied on by index: 0 is Graphics, the first entry selected, 4 is Credits
        // and 5 is Quit, which tests also reach with entries.back().
        const SectionType types[] = {SectionType::Graphics, SectionType::Audio, SectionType::Other,
                                     SectionType::Back,     SectionType::Credits, SectionType::Quit};
        const char* names[] = {"Graphics", "Audio", "Other", "Back", "Credits", "Quit"};
        for (int i = 0; i < 6; ++i)
            entries.push_back(MakeEntry(names[i], main->transform(), types[i], -120.0f * static_cast<float>(i)));
        for (UISettingSectionButton* entry : entries) panel->sectionButtons.emplace_back(entry);
        if (pages) {
            graphics = MakePage(SectionType::Graphics, {100, 80});
            audio = MakePage(SectionType::Audio, {50}, true);
        }
    }

    bool Attached(Heddlow::IRemoteControllerReceiver* receiver) const {
        auto has = [&](const std::vector<Heddlow::InputHandler::InputReceiver>& list) {
            return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.receiver == receiver; });
        };
        // A receiver that is still waiting in the pending list counts as attached, so the answer
        // does not depend on whether the router has already moved it to the active one.
        return has(router->activeReceivers()) || has(router->pendingReceivers());
    }

    float Height() const { return panel->Rectangle()->sizeDelta().y; }

    // The stick, held for one frame.
    void Stick(Heddlow::IRemoteControllerReceiver* to, Vector2 direction) {
        to->OnControllerAnalog(XPlatButton::Pan, direction, {});
    }
    // Sends the press without a release. Like Stick, it reaches the receiver at once, with no step
    // of the world.
    void Press(Heddlow::IRemoteControllerReceiver* to, XPlatButton button) { to->OnControllerButton(button, true); }

    // The pointers below refer to objects made through this world and are never deleted here.
    // graphics and audio stay null after MakeMenu(false).
    Testing::TestWorld world;
    Heddlow::InputHandler* router = nullptr;
    UISettingsPanel* panel = nullptr;
    std::vector<UISettingSectionButton*> entries;
    UISettingsSection* graphics = nullptr;
    UISettingsSection* audio = nullptr;
    // Indexed by page and then by selector: after a full MakeMenu, [0] holds the two Graphics
    // probes and [1] the single Audio one.
    std::vector<std::vector<ProbeSelector*>> pageProbes;
};

}  // namespace SettingsTest
