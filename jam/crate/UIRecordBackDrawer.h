#pragma once
// The back of the saved record: a dot per loop step, lit where the loop starts a note.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/math/Color.h"
#include "engine/ui/Image.h"
#include "jam/Recorder.h"

namespace Zephyn::JamMode {

class UIRecordBackDrawer : public Engine::Behaviour {
    ZE_OBJECT(UIRecordBackDrawer, "Zephyn.JamMode.UIRecordBackDrawer", Engine::Behaviour)

public:
    // Authored: the centre circle and one dot per step from step 0; any may be null.
    Engine::Ref<Engine::Image> centerCircle;
    std::vector<Engine::Ref<Engine::Image>> recordingDots;
    // Not read.
    float distance = 0.0f;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("centerCircle", centerCircle);
        v("recordingDots", recordingDots);
        v("distance", distance);
    }

    // The circle in circleColor; dot i small and black, or large and white when the first event
    // of step i starts or holds a note. recording may be null: every dot black.
    void ReadRecording(const Engine::Color& circleColor, const std::shared_ptr<Recorder::Recording>& recording);
};

}  // namespace Zephyn::JamMode
