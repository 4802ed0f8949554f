/*
 * Binds a crate record to a planet and animates it between resting and focused. Init stores the
 * controller, system and planet, and UpdateIsUnlocked derives from progress whether taps are
 * accepted. A tap goes to the crate controller's FocusOnRecord, while SetIsFocussed does the
 * visible change: depth and sorting at once, panel, mask and info positions by a tween.
 * _isFocussed changes when that tween is done, and LoadRecord depends on it before passing the
 * request to the controller.
 */
#include "jam/crate/UIJamModeRecordButton.h"

#include <exception>
#include <string>

#include "audio/AudioEventTrigger.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/math/Mathf.h"
#include "foundation/input/XPlatInputManager.h"
#include "foundation/progress/ProgressHandler.h"
#include "foundation/settings/ButtonIconHandler.h"
#include "foundation/utilities/Easing.h"
#include "jam/JamModeObjectBase.h"
#include "ui/UIRecordCrateController.h"
#include "ui/ZephynUIButton.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystemDataObject.h"

using namespace Engine;
using Heddlow::Utilities::Ticker;

namespace Zephyn::UI {

ZE_REGISTER(Zephyn::UI::UIJamModeRecordButton)

const char* const UIJamModeRecordButton::ShowTrigger = "Show";
const char* const UIJamModeRecordButton::HideTrigger = "Hide";

// The layout targets below come in pairs, focused (Active) and resting (InActive). The resting
// record panel has no getter, as SetIsFocussed uses size zero for it. Portrait masks grow from 130
// to 160 square, while the others keep 40 by 200 and merely shift from -100 to -120.
Vector2 UIJamModeRecordButton::InfoPanelPositionActive() const { return isPortraitButton ? Vector2(0, 230) : Vector2(0, 200); }
Vector2 UIJamModeRecordButton::InfoPanelPositionInActive() const { return Vector2(0, 300); }
Vector2 UIJamModeRecordButton::MaskPanelPositionActive() const { return isPortraitButton ? Vector2(0, -100) : Vector2(0, -120); }
Vector2 UIJamModeRecordButton::MaskPanelPositionInActive() const { return isPortraitButton ? Vector2(0, -65) : Vector2(0, -100); }
Vector2 UIJamModeRecordButton::RecordPanelSizeTarget() const { return isPortraitButton ? Vector2(80, 200) : Vector2(40, 200); }
Vector2 UIJamModeRecordButton::MaskPanelSizeTargetActive() const { return isPortraitButton ? Vector2(160, 160) : Vector2(40, 200); }
Vector2 UIJamModeRecordButton::MaskPanelSizeTargetInActive() const { return isPortraitButton ? Vector2(130, 130) : Vector2(40, 200); }

// Created on first use and kept, so that successive focus changes of a record share one tracker
// and can stop each other's tween.
Ticker::Tracker& UIJamModeRecordButton::FocusTracker() {
    if (!_focusTracker) _focusTracker.emplace("UIJamModeRecordButton");
    return *_focusTracker;
}

void UIJamModeRecordButton::Init(UIRecordCrateController* controller, SunSystemDataObject* sunSystemData,
                                 PlanetDataObject* planetDataObject) {
    _recordCrateController = controller;
    _sunSystemData = sunSystemData;
    _planetDataObject = planetDataObject;
    const JamMode::JamModeObjectBase* jam = planetDataObject ? planetDataObject->jamModeInstrument.get() : nullptr;
    if (Text* info = infoText.get()) info->SetText(jam ? jam->jamObjectName : std::string());
    if (!jam)
        Debug::LogWarning(std::string("record crate: planet ") + (planetDataObject ? planetDataObject->displayName : "(none)") +
                          " has no jam instrument; its record has no caption");
    if (ZephynUIButton* load = loadButton.get()) {
        // The handler holds a Ref, so a tap that arrives after the record is destroyed does
        // nothing.
        Ref<UIJamModeRecordButton> self(this);
        load->onTapUp = [self] {
            if (UIJamModeRecordButton* record = self.get()) record->LoadRecord();
        };
        load->killAdditionalInput = false;
    }
    if (Animator* animator = loadingAnimator.get()) animator->SetTrigger(HideTrigger);
    // The planet and the controller have to be stored by now: UpdateIsUnlocked reads the first and
    // copies the second into the tap handler.
    SetLoadCaption();
    UpdateIsUnlocked();
}

// Runs again at each focus because the player may have switched between controller and other input
// since Init. If the lookup throws, the caption stays empty, yet the button symbol is still put in
// front in controller mode.
void UIJamModeRecordButton::SetLoadCaption() {
    ZephynUIButton* load = loadButton.get();
    if (!load) return;
    std::string caption;
    if (!loadString.IsEmpty()) {
        try {
            caption = loadString.GetLocalizedString();
        } catch (const std::exception& e) {
            Debug::LogWarning(std::string("record crate: the load caption is missing: ") + e.what());
        }
    }
    const XPlatInputManager* input = XPlatInputManager::UnsafeInstance();
    if (input && input->IsInControllerMode()) caption = ButtonIconHandler::HandleText("{A} " + caption);
    load->SetButtonText(caption);
}

// Can be repeated whenever progress changes. Without a planet or a progress handler the record
// counts as locked.
void UIJamModeRecordButton::UpdateIsUnlocked() {
    const PlanetDataObject* planet = _planetDataObject.get();
    ProgressHandler* progress = ProgressHandler::Instance();
    _isUnlocked = planet && progress && progress->GetIsPlanetCompleted(planet->planetID);
    if (ZephynUIButton* tap = button.get()) {
        if (_isUnlocked) {
            Ref<UIJamModeRecordButton> self(this);
            Ref<UIRecordCrateController> controller = _recordCrateController;
            tap->onTapDown = [self, controller] {
                if (UIRecordCrateController* crate = controller.get()) crate->FocusOnRecord(self.get());
            };
        } else {
            // A locked record takes no taps, also when it was unlocked in an earlier run's save.
            tap->onTapDown = nullptr;
        }
    }
    RawImage* cover = recordCoverImage.get();
    if (!cover) return;
    const JamMode::JamModeObjectBase* jam = planet ? planet->jamModeInstrument.get() : nullptr;
    // The texture is replaced just for an unlocked record that has a cover; otherwise the image
    // keeps the one it has. Locked records are darkened to a tenth of their brightness and stay
    // opaque.
    if (_isUnlocked && jam && jam->jamRecordCover.get()) cover->texture = jam->jamRecordCover;
    const float v = _isUnlocked ? 1.0f : 0.1f;
    cover->color = Color(v, v, v, 1.0f);
}

void UIJamModeRecordButton::SetIsFocussed(bool state) {
    const UIRecordCrateController* controller = _recordCrateController.get();
    if (controller && controller->IsLoading()) return;
    if (state) SetLoadCaption();
    if (ZephynUIButton* load = loadButton.get()) load->killAdditionalInput = state;
    // Without an authored canvas one is added on the first call, whichever state is asked for. It
    // gives the record a sorting order of its own, which the lines below rely on.
    if (!canvas) {
        canvas = GetComponent<Canvas>();
        if (!canvas) canvas = gameObject()->AddComponent<Canvas>();
        canvas->overrideSorting = true;
    }
    if (RectTransform* rect = Rectangle()) {
        const Vector3 p = rect->anchoredPosition3D();
        rect->SetAnchoredPosition3D(Vector3(p.x, p.y, state ? -20.0f : float(layerIndex)));
    }
    if (Animator* animator = loadingAnimator.get()) {
        // Both triggers are cleared first, so that a quick change of focus leaves no earlier one
        // waiting to fire.
        animator->ResetTrigger(ShowTrigger);
        animator->ResetTrigger(HideTrigger);
        if (!state) animator->SetTrigger(HideTrigger);
    }
    if (state) {
        canvas->sortingOrder = 10;
        if (AudioSystem::AudioEventTrigger* sound = selectTrigger.get()) sound->OnPlay(gameObject());
    }

    const Vector2 panelTo = state ? RecordPanelSizeTarget() : Vector2::zero;
    const Vector2 maskPosTo = state ? MaskPanelPositionActive() : MaskPanelPositionInActive();
    const Vector2 maskSizeTo = state ? MaskPanelSizeTargetActive() : MaskPanelSizeTargetInActive();
    const Vector2 infoTo = state ? InfoPanelPositionActive() : InfoPanelPositionInActive();
    // Tweening starts from the current values and not from the opposite targets, so reversing
    // halfway causes no jump. A missing part reads as zero here and is skipped in the step.
    const Vector2 panelFrom = recordPanel ? recordPanel->sizeDelta() : Vector2::zero;
    const Vector2 maskPosFrom = maskRect ? maskRect->anchoredPosition() : Vector2::zero;
    const Vector2 maskSizeFrom = maskRect ? maskRect->sizeDelta() : Vector2::zero;
    const Vector2 infoFrom = infoPanel ? infoPanel->anchoredPosition() : Vector2::zero;
    Ref<UIJamModeRecordButton> self(this);
    auto step = [self, panelFrom, panelTo, maskPosFrom, maskPosTo, maskSizeFrom, maskSizeTo, infoFrom, infoTo](float t) {
        UIJamModeRecordButton* r = self.get();
        if (!r) return;
        // Clamped so that no easing value can carry the parts past their targets.
        t = Mathf::Clamp01(t);
        if (RectTransform* p = r->recordPanel.get()) p->SetSizeDelta(Vector2::Lerp(panelFrom, panelTo, t));
        if (RectTransform* m = r->maskRect.get()) {
            m->SetAnchoredPosition(Vector2::Lerp(maskPosFrom, maskPosTo, t));
            m->SetSizeDelta(Vector2::Lerp(maskSizeFrom, maskSizeTo, t));
        }
        if (RectTransform* i = r->infoPanel.get()) i->SetAnchoredPosition(Vector2::Lerp(infoFrom, infoTo, t));
    };
    auto done = [self, state, panelTo, maskPosTo, infoTo] {
        UIJamModeRecordButton* r = self.get();
        if (!r) return;
        if (RectTransform* p = r->recordPanel.get()) p->SetSizeDelta(panelTo);
        if (RectTransform* m = r->maskRect.get()) m->SetAnchoredPosition(maskPosTo);
        if (RectTransform* i = r->infoPanel.get()) i->SetAnchoredPosition(infoTo);
        // Set at the end and not at the call: loading is refused until the opening tween is done,
        // and a record being laid back counts as focused until its closing tween is done.
        r->_isFocussed = state;
        // The sorting order falls back to 2 only now, so the record stays above its neighbours
        // while it shrinks. On focus it was raised to 10 right away for the same reason.
        if (!state)
            if (Canvas* c = r->canvas.get()) c->sortingOrder = 2;
    };
    if (!Ticker::Instance()) {
        step(1.0f);
        done();
        return;
    }
    // The earlier tween has to stop first, or two of them would write the same panels towards
    // opposite targets.
    FocusTracker().Stop();
    if (state)
        FocusTracker().Tween(0.35f, &Heddlow::Utilities::Easing::ExpoEaseOut, step, done);
    else
        FocusTracker().Tween(0.2f, &Heddlow::Utilities::Easing::SineEaseOut, step, done);
}

// Passes the record itself along with its planet and system. If the controller is gone, nothing
// happens.
void UIJamModeRecordButton::LoadRecord() {
    if (!_isFocussed) return;
    if (UIRecordCrateController* controller = _recordCrateController.get())
        controller->LoadRecord(_planetDataObject.get(), _sunSystemData.get(), this);
}

}  // namespace Zephyn::UI
