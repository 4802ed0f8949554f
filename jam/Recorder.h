#pragma once
// The jam loop recorder. For now it carries only its note-event record, which every note of the
// game travels in; the record itself is defined with the audio code that sends it.

namespace Zephyn {

class Recorder {
public:
    struct Event;
};

}  // namespace Zephyn

#include "audio/RecorderEvent.h"
