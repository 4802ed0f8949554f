/*
 * Paints a saved loop onto the record's back. A dot's index in the list is the loop step it shows,
 * and its colour and size are both set again on each call, so nothing of an earlier recording
 * remains.
 */
#include "jam/crate/UIRecordBackDrawer.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "jam/RecorderRecording.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::UIRecordBackDrawer)

void UIRecordBackDrawer::ReadRecording(const Color& circleColor, const std::shared_ptr<Recorder::Recording>& recording) {
    if (Image* circle = centerCircle.get()) circle->color = circleColor;
    for (size_t i = 0; i < recordingDots.size(); ++i) {
        Image* dot = recordingDots[i].get();
        if (!dot) continue;
        bool lit = false;
        if (recording) {
            // Only the first event decides: a step whose later events include a NoteOn stays dark
            // if its first is another kind.
            const auto events = recording->GetEvents(int(i));
            lit = !events.empty() && (events[0].state == Recorder::Event::EventTypes::NoteOn ||
                                      events[0].state == Recorder::Event::EventTypes::NoteDown);
        }
        dot->color = lit ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.0f, 0.0f, 0.0f, 1.0f);
        const float size = lit ? 15.0f : 2.0f;
        if (auto* rect = dot->GetComponent<RectTransform>()) rect->SetSizeDelta(Vector2(size, size));
    }
}

}  // namespace Zephyn::JamMode
