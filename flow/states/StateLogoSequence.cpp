/*
 * Plays the logo video and then moves to the title. Entry prepares the player and the logo panel's
 * renderer, and OnPrepared starts both. The end is caught in two ways, by the player's loop event
 * and by comparing times in OnStateUpdate. Both call Continue, which acts only while this state is
 * current, so the later one has no effect.
 */
#include "flow/states/StateLogoSequence.h"

#include "engine/content/TypeRegistry.h"
#include "flow/GameHandler.h"
#include "flow/RawVideoRenderer.h"
#include "flow/states/StateGameTitle.h"
#include "ui/UIGroupBase.h"
#include "ui/UIHandler.h"
#include "world/GalaxyManager.h"

namespace Zephyn {

namespace {

RawVideoRenderer* LogoRenderer() {
    UI::UIGroupBase* ui = UI::UIHandler::CurrentUI();
    UI::UILogoSequence* panel = ui ? ui->logoSequencePanel.get() : nullptr;
    return panel ? panel->logoRenderer.get() : nullptr;
}

}  // namespace

void StateLogoSequence::OnEnterState() {
    if (GalaxyManager* galaxy = GalaxyManager::Instance()) galaxy->Init();
    Engine::VideoPlayer* player = videoPlayer.get();
    if (player) {
        // OnExitState leaves the handlers attached, so they are removed before being added; a
        // second entry would otherwise subscribe them twice.
        player->prepareCompleted.Remove(this, &StateLogoSequence::OnPrepared);
        player->loopPointReached.Remove(this, &StateLogoSequence::OnVideoEnd);
        player->prepareCompleted.Add(this, &StateLogoSequence::OnPrepared);
        player->loopPointReached.Add(this, &StateLogoSequence::OnVideoEnd);
        player->Prepare();
    }
    if (RawVideoRenderer* renderer = LogoRenderer()) renderer->Prepare();
}

void StateLogoSequence::OnPrepared(Engine::VideoPlayer* player) {
    if (player) player->Play();
    if (RawVideoRenderer* renderer = LogoRenderer()) renderer->OnPlay();
}

void StateLogoSequence::OnVideoEnd(Engine::VideoPlayer*) { Continue(); }

void StateLogoSequence::OnStateUpdate(float) {
    const Engine::VideoPlayer* player = videoPlayer.get();
    // A length of 0 is ruled out because time() >= length() would then hold at once and skip the
    // video.
    if (player && player->length() > 0.0 && player->time() >= player->length()) Continue();
}

void StateLogoSequence::Continue() {
    GameHandler* root = GameHandler::UnsafeInstance();
    if (root && root->GetCurrentState() == this) root->ChangeState<StateGameTitle>();
}

void StateLogoSequence::OnExitState() {}

}  // namespace Zephyn

ZE_REGISTER(Zephyn::StateLogoSequence)
