#pragma once
// The paged description of a sun system (one page) or of a planet (one page per description, and
// a link page on touch screens when there are two or more), with navigation dots. Pages change by
// a swipe along the bottom of the screen, the arrow keys or a stick.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/loc/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/input/RemoteReceivers.h"
#include "ui/UIDescriptionBlob.h"

namespace Zephyn {
class Planet;
class SunSystem;
namespace AudioSystem {
class AudioEventTrigger;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class SunDescriptionPanel : public Engine::Behaviour,
                            public Heddlow::IRemoteTapReceiver,
                            public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(SunDescriptionPanel, "Zephyn.UI.SunDescriptionPanel", Engine::Behaviour)

public:
    // Where the dots and the pages are made.
    Engine::Ref<Engine::RectTransform> dotsHolder;
    Engine::Ref<Engine::RectTransform> textHolder;
    Engine::Ref<Engine::Image> navigationDotTemplate;
    Engine::Ref<UIDescriptionBlob> descriptionBlobTemplate;
    Engine::Ref<UIDescriptionBlob> descriptionLinkTemplate;
    // Played when the page changes; can be null.
    Engine::Ref<AudioSystem::AudioEventTrigger> audioChangeInfoPage;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("dotsHolder", dotsHolder);
        v("textHolder", textHolder);
        v("navigationDotTemplate", navigationDotTemplate);
        v("descriptionBlobTemplate", descriptionBlobTemplate);
        v("descriptionLinkTemplate", descriptionLinkTemplate);
        v("audioChangeInfoPage", audioChangeInfoPage);
    }

    // The system's one page; the first page is selected, animated, 0.5 s later.
    void Show(SunSystem* sunSystem);
    // The planet's pages; the panel takes taps and controller input until hidden.
    void Show(Planet* planet);
    void Hide();
    // Every page's text emptied and its height set to 0.
    void ClearText();
    // The current page's height; -1000 without pages.
    float TextFieldHeight() const;
    bool IsShown() const { return _isShown; }
    int CurrentPageIndex() const { return _currentPageIndex; }
    const std::vector<Engine::Ref<UIDescriptionBlob>>& Pages() const { return _descriptionBlobs; }
    const std::vector<Engine::Ref<Engine::Image>>& Dots() const { return _dots; }

    void TapStart(Engine::Vector2 position) override;
    void TapEnd(Engine::Vector2 position) override;
    void TapUpdate(Engine::Vector2 position) override;
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    void OnControllerButton(XPlatButton button, bool state) override;

    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Init();
    void CreateDescriptionBlobs(const std::vector<Engine::LocalizedString>& descriptions, const std::string& link);
    void SetSelectedPage(bool playSound, bool animate);
    void LayOutFirstPage();

    std::vector<Engine::Ref<Engine::Image>> _dots;
    std::vector<Engine::Ref<UIDescriptionBlob>> _descriptionBlobs;
    bool _isInit = false;
    bool _buttonDown = false;
    float _buttonDownXPosition = 0.0f;
    int _currentPageIndex = 0;
    float _prevPointerXPosition = -1.0f;
    float _boxWidth = 0.0f;
    float _boxHeight = 100.0f;
    bool _isShown = false;
    float _lastPageSelect = -1000.0f;
    float _pointerPositionX = 0.0f;
};

}  // namespace Zephyn::UI
