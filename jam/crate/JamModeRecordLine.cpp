/*
 * Moves a system logo and its records in and out of view along authored curves. Init stores the
 * system and pairs records with planets by index; the animations then pose those same objects.
 * Starting an animation raises _generation, and a captured copy of that number is compared with
 * the current one before a step may write, so the newest animation wins. Steps turn progress t
 * into an eased value through Curve01 and derive poses from it. Without a Ticker the end pose is
 * written at once. JamModeRecordRow shares the record motion and differs in its logo's path and
 * its preparation.
 */
#include "jam/crate/JamModeRecordLine.h"

#include <algorithm>
#include <string>

#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quaternion.h"
#include "foundation/progress/ProgressHandler.h"
#include "jam/crate/UIJamModeRecordButton.h"
#include "ui/UIRecordCrateController.h"
#include "world/PlanetDataObject.h"
#include "world/SunSystemDataObject.h"

using namespace Engine;
using Heddlow::Utilities::Ticker;
using Zephyn::UI::UIJamModeRecordButton;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::JamModeRecordLine)
ZE_REGISTER(Zephyn::JamMode::JamModeRecordRow)

namespace {
// The rotation that records fly in from and fly out to. Being one shared value, it lets the
// out-flight end in the pose where the next in-flight begins.
const Quaternion& TurnedAway() {
    static const Quaternion q = Quaternion::Euler(90.0f, 90.0f, 0.0f);
    return q;
}

void Place(UIJamModeRecordButton* record, Vector2 position) {
    if (RectTransform* rect = record ? record->Rectangle() : nullptr) rect->SetAnchoredPosition(position);
}

// Runs step over duration after delay; a later animation of the same line makes it stop writing.
void Animate(JamModeRecordLine* line, int generation, const int* current, float delay, float duration,
             std::function<void(float)> step) {
    (void)line;
    // With no ticker nothing would ever call step, so the line jumps straight to its end pose,
    // ignoring delay and duration.
    if (!Ticker::Instance()) {
        step(1.0f);
        return;
    }
    // The lambdas hold a Ref, and self is tested before current is read, because current points
    // into the line and must not be followed once the line is gone. The same test lets steps use
    // their own reference without a null check.
    Ticker::DelayedAction(delay, [generation, current, duration, step, self = Ref<JamModeRecordLine>(line)] {
        if (!self || *current != generation) return;
        Ticker::Tween(duration, [generation, current, step, self](float t) {
            if (self && *current == generation) step(t);
        });
    });
}
}  // namespace

UIJamModeRecordButton* JamModeRecordLine::Record(int k) const {
    if (k < 0 || k >= int(jamModeRecordButtons.size())) return nullptr;
    return jamModeRecordButtons[size_t(k)].get();
}

void JamModeRecordLine::Init(UI::UIRecordCrateController* controller, SunSystemDataObject* sunSystemDataObject) {
    // Must be set before UpdateIsUnlocked, which reads the planets from it.
    _sunSystemDataObject = sunSystemDataObject;
    _canvas = GetComponentInParent<Canvas>(true);
    if (VectorImage* logo = systemLabelLogo.get()) logo->sprite = sunSystemDataObject ? sunSystemDataObject->systemLogo : nullptr;
    UpdateIsUnlocked();
    const size_t planets = sunSystemDataObject ? sunSystemDataObject->planetDataObjects.size() : 0;
    if (jamModeRecordButtons.size() < 3 || planets < 3)
        Debug::LogWarning("record crate: line " + name() + " has " + std::to_string(jamModeRecordButtons.size()) +
                          " records for " + std::to_string(planets) + " planets; three of each are expected");
    for (size_t k = 0; k < jamModeRecordButtons.size(); ++k) {
        UIJamModeRecordButton* record = jamModeRecordButtons[k].get();
        if (!record) continue;
        // planets is 0 when the system is null, so the index test also guards the pointer. A
        // record beyond the last planet is still initialised, with a null planet, and ends up
        // locked.
        PlanetDataObject* planet = k < planets ? sunSystemDataObject->planetDataObjects[k].get() : nullptr;
        record->Init(controller, sunSystemDataObject, planet);
    }
}

// Reads the progress afresh at each call, so it can be repeated after a planet is completed. A
// missing system or progress handler counts as nothing completed and gives the dim logo.
void JamModeRecordLine::UpdateIsUnlocked() {
    VectorImage* logo = systemLabelLogo.get();
    if (!logo) return;
    bool any = false;
    ProgressHandler* progress = ProgressHandler::Instance();
    if (const SunSystemDataObject* data = _sunSystemDataObject.get(); data && progress)
        for (const auto& planet : data->planetDataObjects)
            if (planet && progress->GetIsPlanetCompleted(planet->planetID)) any = true;
    logo->color = Color(1.0f, 1.0f, 1.0f, any ? 1.0f : 0.25f);
}

// A missing curve falls back to t itself, a linear motion, so the animation still reaches its end.
// The warning is given once per line because steps come here repeatedly; the const_cast lets this
// const method set that flag.
float JamModeRecordLine::Curve(int n, float t) const {
    if (n < 0 || n >= int(animInCurves.size())) {
        if (!_reportedCurves) {
            const_cast<JamModeRecordLine*>(this)->_reportedCurves = true;
            Debug::LogWarning("record crate: line " + name() + " has " + std::to_string(animInCurves.size()) +
                              " animation curves; four are expected");
        }
        return t;
    }
    return animInCurves[size_t(n)].Evaluate(t);
}

float JamModeRecordLine::Curve01(int n, float t) const { return Mathf::Clamp01(Curve(n, t)); }

// Dividing by the scale factor turns pixels into the units of anchored positions: 2160 pixels at
// factor 2 give 1080. The lower bound avoids a division by zero, and a line without a canvas gets
// 0.
float JamModeRecordLine::CanvasHeight() const {
    const Canvas* canvas = _canvas.get();
    if (!canvas) return 0.0f;
    return canvas->pixelRect().height / std::max(1e-6f, canvas->scaleFactor());
}

void JamModeRecordLine::StepRecordsIn(float t) const {
    for (size_t k = 0; k < jamModeRecordButtons.size(); ++k) {
        UIJamModeRecordButton* record = jamModeRecordButtons[k].get();
        if (!record) continue;
        // Curve 0 belongs to the logo, so record k takes curve k + 1. At c = 0 the record is 100
        // below the centre, turned away and at half size; at c = 0.5 its scale is 0.75; at c = 1
        // it rests at idlePosition, upright and full size.
        const float c = Curve01(int(k) + 1, t);
        Place(record, Vector2::Lerp(Vector2(0.0f, -100.0f), record->idlePosition, c));
        record->transform()->SetLocalRotation(Quaternion::Slerp(TurnedAway(), Quaternion::identity, c));
        record->transform()->SetLocalScale(Vector3::one * Mathf::Lerp(0.5f, 1.0f, c));
    }
}

// Parks the logo and the records 10000 units up until the delay is over. The first step then
// brings the records to their real start below the line, while the logo travels the whole way
// down, so at a curve value of 0.99 it is still 100 units up.
void JamModeRecordLine::AnimateIn(float delay) {
    const int generation = ++_generation;
    if (VectorImage* logo = systemLabelLogo.get()) RectTransform::Of(logo->gameObject())->SetAnchoredPosition(Vector2(0.0f, 10000.0f));
    for (const auto& ref : jamModeRecordButtons)
        if (UIJamModeRecordButton* record = ref.get()) {
            Place(record, Vector2(0.0f, 10000.0f));
            record->transform()->SetLocalRotation(TurnedAway());
        }
    const Vector2 logoFrom(0.0f, 10000.0f);
    Ref<JamModeRecordLine> self(this);
    auto step = [self, logoFrom](float t) {
        JamModeRecordLine* line = self.get();
        if (VectorImage* logo = line->systemLabelLogo.get())
            RectTransform::Of(logo->gameObject())->SetAnchoredPosition(Vector2::Lerp(logoFrom, Vector2::zero, line->Curve01(0, t)));
        line->StepRecordsIn(t);
    };
    if (!Ticker::Instance()) {
        gameObject()->SetActive(true);
        step(1.0f);
        return;
    }
    // The delay is waited out here and not in Animate, since the object has to be activated just
    // before the first step. The generation test keeps an outdated call from activating a line
    // that has since begun another animation.
    Ticker::DelayedAction(delay, [self, generation, step] {
        JamModeRecordLine* line = self.get();
        if (!line || line->_generation != generation) return;
        line->gameObject()->SetActive(true);
        Animate(line, generation, &line->_generation, 0.0f, 1.25f, step);
    });
}

// Start positions are taken at the call, before the delay, so a flight that was cut short
// continues from where things stood then.
void JamModeRecordLine::StartAnimateOut(float delay, Vector2 logoTarget) {
    const int generation = ++_generation;
    RectTransform* logoRect = systemLabelLogo ? RectTransform::Of(systemLabelLogo->gameObject()) : nullptr;
    const Vector2 logoFrom = logoRect ? logoRect->anchoredPosition() : Vector2::zero;
    std::vector<Vector2> from;
    for (const auto& ref : jamModeRecordButtons) {
        RectTransform* rect = ref ? ref->Rectangle() : nullptr;
        // A null record still gets an entry, which keeps from[k] matched to record k.
        from.push_back(rect ? rect->anchoredPosition() : Vector2::zero);
    }
    Ref<JamModeRecordLine> self(this);
    Animate(this, generation, &_generation, delay, 0.5f, [self, logoFrom, logoTarget, from](float t) {
        JamModeRecordLine* line = self.get();
        if (VectorImage* logo = line->systemLabelLogo.get())
            RectTransform::Of(logo->gameObject())->SetAnchoredPosition(Vector2::Lerp(logoFrom, logoTarget, line->Curve01(3, t)));
        for (size_t k = 0; k < line->jamModeRecordButtons.size() && k < from.size(); ++k) {
            UIJamModeRecordButton* record = line->jamModeRecordButtons[k].get();
            if (!record) continue;
            // The curves run backwards over the records: 0, 1 and 2 use curves 2, 1 and 0, while
            // the logo has curve 3. A fourth record would ask for curve -1, which Curve answers
            // with linear progress.
            const float c = line->Curve01(2 - int(k), t);
            Place(record, Vector2::Lerp(from[k], Vector2::zero, c));
            record->transform()->SetLocalRotation(Quaternion::Slerp(Quaternion::identity, TurnedAway(), c));
        }
    });
}

void JamModeRecordLine::AnimateOut(float delay) { StartAnimateOut(delay, Vector2(0.0f, 400.0f)); }

// Unlike the base version this neither activates the object nor parks the records; it resets their
// rotation and scale and leaves their position to the first step. The logo waits one canvas height
// up during the delay.
void JamModeRecordRow::AnimateIn(float delay) {
    const int generation = ++_generation;
    const float h = CanvasHeight();
    if (VectorImage* logo = systemLabelLogo.get()) RectTransform::Of(logo->gameObject())->SetAnchoredPosition(Vector2(0.0f, h));
    for (const auto& ref : jamModeRecordButtons)
        if (UIJamModeRecordButton* record = ref.get()) {
            record->transform()->SetLocalRotation(TurnedAway());
            record->transform()->SetLocalScale(Vector3::one);
        }
    Ref<JamModeRecordLine> self(this);
    Animate(this, generation, &_generation, delay, 1.25f, [self, h](float t) {
        JamModeRecordLine* line = self.get();
        // self was made from this row, so the cast holds. It is needed because Curve01 and
        // StepRecordsIn are protected and a derived class may reach them only through its own
        // type.
        if (VectorImage* logo = line->systemLabelLogo.get())
            RectTransform::Of(logo->gameObject())
                ->SetAnchoredPosition(Vector2::Lerp(Vector2(0.0f, h), Vector2(50.0f, -65.0f), static_cast<JamModeRecordRow*>(line)->Curve01(0, t)));
        static_cast<JamModeRecordRow*>(line)->StepRecordsIn(t);
    });
}

// Sends the logo back to the height it dropped from, with the canvas measured again at this call.
void JamModeRecordRow::AnimateOut(float delay) { StartAnimateOut(delay, Vector2(0.0f, CanvasHeight())); }

}  // namespace Zephyn::JamMode
