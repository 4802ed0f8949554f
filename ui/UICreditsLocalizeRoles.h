#pragma once
// Puts the localised role names into the credits text in place of their placeholders. The
// placeholders are gone after the first pass, so the roles keep the language of that pass.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Text.h"

namespace Zephyn::UI {

class UICreditsLocalizeRoles : public Engine::Behaviour {
    ZE_OBJECT(UICreditsLocalizeRoles, "Zephyn.UI.UICreditsLocalizeRoles", Engine::Behaviour)

public:
    Engine::Ref<Engine::Text> textField;
    Engine::LocalizedString directedBy;
    Engine::LocalizedString soundDesign;
    Engine::LocalizedString music;
    Engine::LocalizedString artDirection;
    Engine::LocalizedString visualEffects;
    Engine::LocalizedString programming;
    Engine::LocalizedString puzzleDesign;
    Engine::LocalizedString modeling;
    Engine::LocalizedString performance;
    Engine::LocalizedString production;
    Engine::LocalizedString qa;
    Engine::LocalizedString some;
    Engine::LocalizedString dsp;
    Engine::LocalizedString localization;
    Engine::LocalizedString playTesters;
    Engine::LocalizedString specialThanks;
    Engine::LocalizedString supportedBy;
    Engine::LocalizedString proofReading;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("textField", textField);
        v("directedBy", directedBy);
        v("soundDesign", soundDesign);
        v("music", music);
        v("artDirection", artDirection);
        v("visualEffects", visualEffects);
        v("programming", programming);
        v("puzzleDesign", puzzleDesign);
        v("modeling", modeling);
        v("performance", performance);
        v("production", production);
        v("qa", qa);
        v("some", some);
        v("dsp", dsp);
        v("localization", localization);
        v("playTesters", playTesters);
        v("specialThanks", specialThanks);
        v("supportedBy", supportedBy);
        v("proofReading", proofReading);
    }

    // Without a text field: nothing.
    void Localize();
    void OnEnable() override;
};

}  // namespace Zephyn::UI
