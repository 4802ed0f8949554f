#pragma once
// The record crate's panel: one line per sun system of the galaxy with three records each. It
// opens by growing its background to the canvas height and flying the lines in, lets the player
// focus an unlocked record (by tap, or by the controller's cursor) and load it, and closes by
// flying the lines out and shrinking the background. Part of every layout; the record-crate state
// opens and closes it.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/input/RemoteReceivers.h"

namespace Zephyn {
class PlanetDataObject;
class SunSystemDataObject;
namespace AudioSystem {
class AudioEventTrigger;
}
namespace JamMode {
class JamModeRecordLine;
}
}  // namespace Zephyn

namespace Zephyn::UI {

class UIJamModeRecordButton;

class UIRecordCrateController : public Engine::Behaviour, public Heddlow::IRemoteControllerReceiver {
    ZE_OBJECT(UIRecordCrateController, "Zephyn.UI.UIRecordCrateController", Engine::Behaviour)

public:
    // The panel's content.
    Engine::Ref<Engine::RectTransform> recordsPanel;
    // Grows when the crate opens.
    Engine::Ref<Engine::RectTransform> backgroundTransform;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOpen;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioClose;
    Engine::Ref<AudioSystem::AudioEventTrigger> audioOnLoad;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("recordsPanel", recordsPanel);
        v("backgroundTransform", backgroundTransform);
        v("audioOpen", audioOpen);
        v("audioClose", audioClose);
        v("audioOnLoad", audioOnLoad);
    }

    // Takes the canvas above the panel; the first call also collects the lines and binds line i
    // to the galaxy's i-th sun. Content that does not fit (fewer lines than suns) is logged.
    void Init();
    void Show();
    // instant: closed at once, without sound.
    void Hide(bool instant);
    // Focuses the record (null unfocuses all) after more than 5 frames; ignored while loading.
    void FocusOnRecord(UIJamModeRecordButton* record);
    // Opens jam mode on the planet of that record through the crate state. Nothing without a crate
    // state, while it closes or a record loads, or when no sun of the galaxy carries the system
    // (logged; the crate stays usable).
    void LoadRecord(PlanetDataObject* planet, SunSystemDataObject* sunSystemData, UIJamModeRecordButton* loadButton);
    // The crate state could not open the record: the crate takes input again.
    void OnRecordLoadFailed();

    bool IsOpen() const { return _isOpen; }
    bool IsLoading() const { return _loadingRecord; }
    bool IsFullyOpen = false;
    Engine::Canvas* GetCanvas() const { return _canvas.get(); }
    const std::vector<Engine::Ref<JamMode::JamModeRecordLine>>& Lines() const { return _recordRows; }
    UIJamModeRecordButton* SelectedRecord() const { return _selectedRecord.get(); }
    // The controller cursor: column is the line, row the record within it.
    int ColumnIndex() const { return _columnIndex; }
    int RowIndex() const { return _rowIndex; }

    // A pending focus request, after more than 5 frames.
    void Update() override;
    // Moves the cursor over the unlocked records; a push that reaches none keeps it.
    void OnControllerAnalog(XPlatButton button, Engine::Vector2 direction, Engine::Vector2 position) override;
    // Primary loads the selected record.
    void OnControllerButton(XPlatButton button, bool state) override;

    void OnDestroy() override;

private:
    void CollectLines();
    UIJamModeRecordButton* RecordAt(int column, int row) const;
    bool IsLocked(int column, int row) const;

    std::vector<Engine::Ref<JamMode::JamModeRecordLine>> _recordRows;
    bool _isOpen = false;
    bool _isInit = false;
    bool _linesCollected = false;
    Engine::Ref<UIJamModeRecordButton> _selectedRecord;
    bool _loadingRecord = false;
    Engine::Ref<Engine::Canvas> _canvas;
    Engine::Ref<UIJamModeRecordButton> _focusJamModeRecordButton;
    bool _focusPending = false;
    int _focusFrame = 0;
    float _lastMove = -1000.0f;
    int _rowIndex = 0;
    int _columnIndex = 0;
    bool _reportedNoLines = false;
};

}  // namespace Zephyn::UI
