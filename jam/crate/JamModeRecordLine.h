#pragma once
// One sun system's line in the record crate: the system's logo and its three records in planet
// order. A line flies its records in and out when the crate opens and closes; the row kind drops
// its logo from the top of the canvas instead.
#include <optional>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "foundation/utilities/Ticker.h"

namespace Zephyn {
class SunSystemDataObject;
namespace UI {
class UIJamModeRecordButton;
class UIRecordCrateController;
}  // namespace UI
}  // namespace Zephyn

namespace Zephyn::JamMode {

class JamModeRecordLine : public Engine::Behaviour {
    ZE_OBJECT(JamModeRecordLine, "Zephyn.JamMode.JamModeRecordLine", Engine::Behaviour)

public:
    // Authored: the three records in planet order, the logo, and at least four curves (logo in,
    // records in 1..3, records out 0..2, logo out 3). Entries may be null.
    std::vector<Engine::Ref<UI::UIJamModeRecordButton>> jamModeRecordButtons;
    Engine::Ref<Engine::VectorImage> systemLabelLogo;
    std::vector<Engine::AnimationCurve> animInCurves;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("jamModeRecordButtons", jamModeRecordButtons);
        v("systemLabelLogo", systemLabelLogo);
        v("animInCurves", animInCurves);
    }

    // Binds the logo and the records to the system; a line with fewer than three records binds
    // what it has and says so.
    void Init(UI::UIRecordCrateController* controller, SunSystemDataObject* sunSystemDataObject);
    // The logo at full alpha when any planet of the system is completed, else at 0.25.
    void UpdateIsUnlocked();
    // delay in seconds of scaled time.
    virtual void AnimateIn(float delay);
    virtual void AnimateOut(float delay);

    SunSystemDataObject* SunSystemData() const { return _sunSystemDataObject.get(); }
    // Record k, or null.
    UI::UIJamModeRecordButton* Record(int k) const;

protected:
    // curve n at progress t, 0 when the line has no such curve.
    float Curve(int n, float t) const;
    // curve n clamped to 0..1, for what moves or scales.
    float Curve01(int n, float t) const;
    // The canvas height in canvas units.
    float CanvasHeight() const;
    // The in-flight of the records from below their line, shared by both kinds.
    void StepRecordsIn(float t) const;
    // Remembers where the logo and the records are and flies them out towards logoTarget and the
    // line's centre.
    void StartAnimateOut(float delay, Engine::Vector2 logoTarget);

    Engine::Ref<SunSystemDataObject> _sunSystemDataObject;
    Engine::Ref<Engine::Canvas> _canvas;
    // Counts the animations started: a later one silences the steps of the earlier ones.
    int _generation = 0;

private:
    bool _reportedCurves = false;
};

class JamModeRecordRow : public JamModeRecordLine {
    ZE_OBJECT(JamModeRecordRow, "Zephyn.JamMode.JamModeRecordRow", JamModeRecordLine)

public:
    template <class V>
    void Reflect(V& v) {
        JamModeRecordLine::Reflect(v);
    }

    // The row's object is left as it is (the panel shows it).
    void AnimateIn(float delay) override;
    void AnimateOut(float delay) override;
};

}  // namespace Zephyn::JamMode
