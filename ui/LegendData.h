#pragma once
// One authored legend line: a controller button and the localised name of what it does.
#include <memory>

#include "engine/loc/Localization.h"
#include "foundation/settings/ButtonIconHandler.h"

namespace Zephyn::UI::Switch {

// Known to the game as LegendPanel.LegendData. A record is shared, not copied: copies of a
// LegendData are the same record (as the authored record its owners hand around; Instantiate
// copies share it too), while a record made anew or read from content is a record of its own. The
// legend asks "is this exactly that record" and "is this the same name object", never whether the
// contents match.
class LegendData {
public:
    using ControllerButtons = ButtonIconHandler::ControllerButtons;

    // A new record with a new name object.
    LegendData();
    LegendData(ControllerButtons button, Engine::LocalizedString name);
    // A new record naming its action with an existing name object (shared, not copied).
    LegendData(ControllerButtons button, std::shared_ptr<Engine::LocalizedString> name);

    ControllerButtons button() const { return _record->button; }
    const Engine::LocalizedString& name() const { return *_record->name; }
    const std::shared_ptr<Engine::LocalizedString>& nameObject() const { return _record->name; }

    bool IsSameRecord(const LegendData& other) const { return _record == other._record; }
    bool HasSameName(const LegendData& other) const { return _record->name == other._record->name; }

    // Content is read into the record's own fields.
    template <class V>
    void Reflect(V& v) {
        v("button", _record->button);
        v("name", *_record->name);
    }

private:
    struct Record {
        ControllerButtons button = ControllerButtons::A;
        std::shared_ptr<Engine::LocalizedString> name;
    };
    std::shared_ptr<Record> _record;
};

}  // namespace Zephyn::UI::Switch
