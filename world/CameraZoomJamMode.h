#pragma once
// The camera's jam-mode framing: where the sun, the planet and its core stand on a wide and on a
// tall jam screen. The jam-complete sequence reads the group in use for its own camera moves; the
// mode's easing comes with the camera's other zoom modes.
#include "world/CompositionSettings.h"

namespace Zephyn {

class CameraZoomJamMode {
public:
    struct JamCompositionGroup {
        CompositionSettings compositionSettingsSun;
        CompositionSettings compositionSettingsPlanet;
        CompositionSettings compositionSettingsCore;

        template <class V>
        void Reflect(V& v) {
            v("compositionSettingsSun", compositionSettingsSun);
            v("compositionSettingsPlanet", compositionSettingsPlanet);
            v("compositionSettingsCore", compositionSettingsCore);
        }
    };

    // Authored target size and ease of the mode.
    float orthographicSize = 8.0f;
    float lerpDuration = 1.0f;
    JamCompositionGroup jamCompositionGroupWide;
    JamCompositionGroup jamCompositionGroupTall;

    template <class V>
    void Reflect(V& v) {
        v("orthographicSize", orthographicSize);
        v("lerpDuration", lerpDuration);
        v("jamCompositionGroupWide", jamCompositionGroupWide);
        v("jamCompositionGroupTall", jamCompositionGroupTall);
    }

    // The wide group when the UI counts as landscape, else the tall one.
    const JamCompositionGroup& CurrentGroup() const;
};

}  // namespace Zephyn
