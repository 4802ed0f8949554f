/*
 * Builds legend records whose name pointer is not null: the constructors all end in the last one,
 * which replaces a null name with a new default string object. name() relies on this when it
 * dereferences the pointer unchecked.
 */
#include "ui/LegendData.h"

namespace Zephyn::UI::Switch {

LegendData::LegendData() : LegendData(ControllerButtons::A, Engine::LocalizedString()) {}

LegendData::LegendData(ControllerButtons button, Engine::LocalizedString name)
    : LegendData(button, std::make_shared<Engine::LocalizedString>(std::move(name))) {}

LegendData::LegendData(ControllerButtons button, std::shared_ptr<Engine::LocalizedString> name)
    : _record(std::make_shared<Record>()) {
    _record->button = button;
    _record->name = name ? std::move(name) : std::make_shared<Engine::LocalizedString>();
}

}  // namespace Zephyn::UI::Switch
