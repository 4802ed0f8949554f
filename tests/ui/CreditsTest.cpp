// The credits: the scroll after its delay and its end, the pad's close after the first second,
// closing on the group that opened them, and the role names put in once.
#include <gtest/gtest.h>

#include "engine/testing/TestWorld.h"
#include "engine/ui/UI.h"
#include "foundation/input/InputHandler.h"
#include "foundation/utilities/Ticker.h"
#include "ui/UICreditsLocalizeRoles.h"
#include "ui/UICreditsPanel.h"
#include "ui/UICreditsSetHeightBasedOnScreen.h"
#include "ui/UIGroupBase.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "ui/UIGroupPointer.h"
#include "ui/UIHandler.h"
#include "ui/UIZoomButton.h"
#include "ui/ZephynUIButton.h"

using namespace Engine;
using namespace Zephyn::UI;

namespace {

// Builds credits panels by hand and moves time on in steps of 0.05 s to check how they scroll,
// close, translate and offer the zoom button. Tests open a panel through its group's ShowCredits
// and then watch the panel, since closing takes time and the group reports it only once the fade
// is over. There is no TearDown here, so a test that changes the screen size resets it itself.
class Credits : public ::testing::Test {
protected:
    void SetUp() override {
        world.Create("Ticker")->AddComponent<Heddlow::Utilities::Ticker>();
        world.Create("Input")->AddComponent<Heddlow::InputHandler>();
    }

    // A group with its credits panel, whose content is blocks of the given heights.
    UICreditsPanel* MakeCredits(UIGroupBase*& group, const std::vector<float>& blocks, const char* name = "Group") {
        GameObject* go = world.Create(name);
        go->AddComponent<RectTransform>();
        group = go->AddComponent<UIGroupBase>();
        GameObject* panelObject = world.Create("Credits", go->transform());
        panelObject->AddComponent<RectTransform>();
        auto* credits = panelObject->AddComponent<UICreditsPanel>();
        credits->canvasGroup = Ref<CanvasGroup>(panelObject->AddComponent<CanvasGroup>());
        GameObject* content = world.Create("Content", panelObject->transform());
        credits->creditsRect = Ref<RectTransform>(content->AddComponent<RectTransform>());
        // The scroll length is worked out from these blocks, so the heights passed in decide where
        // the scroll ends.
        for (float h : blocks) {
            auto* block = world.Create("Block", content->transform())->AddComponent<RectTransform>();
            block->SetSizeDelta({100, h});
            credits->contentRects.emplace_back(block);
        }
        // The group reaches its credits through this reference, and a test may put the same panel
        // into another group. The panel starts inactive, as ShowCredits is what opens it.
        group->creditsPanel = Ref<UICreditsPanel>(credits);
        panelObject->SetActive(false);
        return credits;
    }

    Testing::TestWorld world;
};

TEST_F(Credits, TheContentScrollsAfterItsDelayUntilItHasPassed) {
    UIGroupBase* group = nullptr;
    // At 100 units a second and 0.05 s a step, the content moves 5 units a step once the 0.5 s
    // delay is over.
    UICreditsPanel* credits = MakeCredits(group, {100, 80});
    credits->scrollSpeed = 100.0f;
    credits->scrollDelayDuration = 0.5f;
    group->ShowCredits();
    EXPECT_FLOAT_EQ(credits->canvasGroup->alpha, 0.0f);
    world.AdvanceSeconds(0.45f, 0.05f);
    EXPECT_FLOAT_EQ(credits->creditsRect->anchoredPosition().y, 0.0f) << "still waiting";
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_FLOAT_EQ(credits->canvasGroup->alpha, 1.0f) << "faded in over a second";
    // 180 of content less 80: it stops at the first position past 100.
    world.AdvanceSeconds(2.0f, 0.05f);
    // By now 3.55 s have gone by; without an end the content would have reached about 305.
    const float end = credits->creditsRect->anchoredPosition().y;
    EXPECT_GT(end, 100.0f);
    // The overshoot is at most one step, 5 units past 100, with a little room for rounding.
    EXPECT_LE(end, 105.0f + 1e-3f);
    const float timer = credits->Timer();
    world.AdvanceSeconds(0.5f, 0.05f);
    EXPECT_FLOAT_EQ(credits->creditsRect->anchoredPosition().y, end);
    EXPECT_FLOAT_EQ(credits->Timer(), timer) << "the timer stops with the scroll";
}

TEST_F(Credits, ThePadClosesThemAfterTheFirstSecondEvenWhenTheContentIsShort) {
    // The tall content is still scrolling when the buttons are pressed. The short one has next to
    // nothing to scroll, so the one-second wait must not hang on the scroll still running.
    for (float content : {2000.0f, 40.0f}) {
        UIGroupBase* group = nullptr;
        UICreditsPanel* credits = MakeCredits(group, {content});
        group->ShowCredits();
        world.AdvanceSeconds(0.9f, 0.05f);
        credits->OnControllerButton(XPlatButton::Back, true);
        EXPECT_FALSE(credits->IsExiting()) << content << ": too soon";
        // Brings the time to 1.1 s, past the first second, so from here on it is only the choice
        // of button that counts.
        world.AdvanceSeconds(0.2f, 0.05f);
        credits->OnControllerButton(XPlatButton::Primary, true);
        EXPECT_FALSE(credits->IsExiting()) << content << ": not a closing button";
        credits->OnControllerButton(XPlatButton::Settings, true);
        EXPECT_TRUE(credits->IsExiting()) << content;
        // Exiting is only the start of the close: the group and the object let go after the fade,
        // which 1.2 s covers.
        world.AdvanceSeconds(1.2f, 0.05f);
        EXPECT_FALSE(group->IsShowingCredits()) << content;
        EXPECT_FALSE(credits->gameObject()->activeSelf()) << content;
    }
}

TEST_F(Credits, TheyCloseOnTheGroupThatOpenedThem) {
    UIGroupBase* opener = nullptr;
    UIGroupBase* other = nullptr;
    UICreditsPanel* credits = MakeCredits(opener, {500}, "Opener");
    MakeCredits(other, {500}, "Other");
    opener->ShowCredits();
    other->ShowCredits();  // the current group, with credits of its own, stands for a layout switch
    world.AdvanceSeconds(1.1f, 0.05f);
    credits->Exit();
    // A second Exit during the fade must change nothing.
    credits->Exit();
    world.AdvanceSeconds(1.2f, 0.05f);
    // The panel has to report back to the group that opened it, not to whichever group is current
    // when the fade ends.
    EXPECT_FALSE(opener->IsShowingCredits()) << "the opener's menu answers again";
    EXPECT_TRUE(other->IsShowingCredits()) << "the other group's credits are its own";
}

TEST_F(Credits, RolesAreLocalisedOnceSoTheyKeepTheFirstLanguage) {
    world.WriteContent("localization/locales.json",
                       R"({"locales": [{"code": "en", "name": "English"}, {"code": "de", "name": "German"}]})");
    world.WriteContent("localization/Credits.json", R"({"Music": {"en": "Music", "de": "Musik"},
        "Thanks": {"en": "Special thanks to", "de": "Besonderer Dank an"}})");
    world.Step();
    UIGroupBase* group = nullptr;
    UICreditsPanel* credits = MakeCredits(group, {500});
    GameObject* textObject = world.Create("Text", credits->transform());
    auto* text = textObject->AddComponent<Text>();
    // The braces hold the English role names, not the table keys: {Special thanks to} is filled
    // from the entry Thanks. {Music} stands twice, to show that every occurrence is replaced,
    // while the names between stay as they are.
    text->SetText("{Music}\nA. Person\n{Special thanks to}\nB. Person\n{Music}");
    auto* roles = textObject->AddComponent<UICreditsLocalizeRoles>();
    roles->textField = Ref<Text>(text);
    roles->music = LocalizedString("Credits", "Music");
    roles->specialThanks = LocalizedString("Credits", "Thanks");
    credits->creditsLocalizeRoles = Ref<UICreditsLocalizeRoles>(roles);
    // Index 1 is German, whose words differ from the placeholders, so a replaced role can be told
    // from one that merely lost its braces.
    Localization::SetSelectedLocale(1);
    group->ShowCredits();
    EXPECT_EQ(text->text(), "Musik\nA. Person\nBesonderer Dank an\nB. Person\nMusik");
    group->HideCredits();
    Localization::SetSelectedLocale(0);
    // The first opening used the placeholders up, so nothing is left to translate and the German
    // text stays although English is now selected.
    group->ShowCredits();
    EXPECT_EQ(text->text(), "Musik\nA. Person\nBesonderer Dank an\nB. Person\nMusik");
}

TEST_F(Credits, TouchPlayIsOfferedTheZoomButtonAfterEightSecondsUnlessTheyClosedFirst) {
    Screen::SetSize(1920, 1080);
    GameObject* ui = world.Create("UI");
    // Kept inactive while it is put together, so the handler first wakes with both layouts and the
    // zoom button in place.
    ui->SetActive(false);
    auto* handler = ui->AddComponent<UIHandler>();
    GameObject* go = world.Create("Landscape", ui->transform());
    go->AddComponent<RectTransform>();
    auto* touch = go->AddComponent<UIGroupPointer>();
    GameObject* zoomObject = world.Create("Zoom", go->transform());
    zoomObject->AddComponent<RectTransform>();
    zoomObject->AddComponent<ZephynUIButton>();
    auto* zoom = zoomObject->AddComponent<UIZoomButton>();
    zoom->newAnimator = zoomObject->AddComponent<Animator>();
    touch->uiZoomButton = Ref<UIZoomButton>(zoom);
    UIGroupBase* unused = nullptr;
    UICreditsPanel* credits = MakeCredits(unused, {2000});
    // The panel was made under a group of its own and is moved here, because the touch layout is
    // the one that opens it and binds the zoom button.
    credits->transform()->SetParent(go->transform());
    touch->creditsPanel = Ref<UICreditsPanel>(credits);
    handler->uiLandscape = Ref<UIGroupBase>(touch);
    GameObject* portrait = world.Create("Portrait", ui->transform());
    portrait->AddComponent<RectTransform>();
    handler->uiPortrait = Ref<UIGroupBase>(portrait->AddComponent<UIGroupBase>());
    ui->SetActive(true);
    world.Step();
    // The wide screen must have chosen the landscape layout; the rest of the test relies on it
    // being the current one.
    ASSERT_EQ(UIHandler::CurrentUI(), touch);

    // Shown beforehand, so that ShowCredits can be seen hiding it.
    zoom->Show(0.0f);
    touch->ShowCredits();
    EXPECT_FALSE(zoom->IsShown()) << "hidden while the credits open";
    world.AdvanceSeconds(7.9f, 0.05f);
    EXPECT_FALSE(zoom->IsShown());
    // From 7.9 s to 8.2 s, across the moment of the offer.
    world.AdvanceSeconds(0.3f, 0.05f);
    ASSERT_TRUE(zoom->IsShown()) << "offered after 8 s";
    // The credits have bound this action themselves: it starts their exit and hides the button
    // again in the same call.
    zoom->onTap();
    EXPECT_TRUE(credits->IsExiting());
    EXPECT_FALSE(zoom->IsShown());
    world.AdvanceSeconds(1.2f, 0.05f);
    EXPECT_FALSE(touch->IsShowingCredits());

    // Closed by the pad before the offer: the offer lapses.
    touch->ShowCredits();
    // Past the first second, before which the pad cannot close the credits, and long before the
    // offer is due.
    world.AdvanceSeconds(1.1f, 0.05f);
    EXPECT_FALSE(zoom->IsShown());
    credits->OnControllerButton(XPlatButton::Back, true);
    EXPECT_TRUE(credits->IsExiting());
    // Comes to 9.1 s after the opening, so an offer still pending would have shown the button by
    // now.
    world.AdvanceSeconds(8.0f, 0.05f);
    EXPECT_FALSE(zoom->IsShown()) << "no zoom button bound to credits already gone";
    Screen::Reset();
}

TEST_F(Credits, BlankBlocksAreHalfAScreenHigh) {
    Screen::SetSize(1080, 1920);
    GameObject* go = world.Create("Spacers");
    auto* top = world.Create("Top", go->transform())->AddComponent<RectTransform>();
    // The height of 10 is there to be overwritten with half of 1920, which is 960; the width of
    // 300 must come through unchanged.
    top->SetSizeDelta({300, 10});
    auto* setter = go->AddComponent<UICreditsSetHeightBasedOnScreen>();
    setter->rectTransforms.emplace_back(top);
    // The heights are set in this frame, from the screen size given above.
    world.Step();
    EXPECT_FLOAT_EQ(top->sizeDelta().y, 960.0f);
    EXPECT_FLOAT_EQ(top->sizeDelta().x, 300.0f);
    Screen::Reset();
}

}  // namespace
