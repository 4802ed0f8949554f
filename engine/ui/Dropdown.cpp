#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Engine {

ZE_REGISTER(Dropdown)

void Dropdown::Set(int index, bool notify) {
    int clamped = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::Pick(int index) {
    if (!_expanded) return;
    _expanded = false;
    SetValue(index);
}

void Dropdown::RefreshShownValue() {
    const OptionData* shown = (_value >= 0 && _value < static_cast<int>(options.size())) ? &options[static_cast<size_t>(_value)] : nullptr;
    if (Text* t = captionText.get()) t->SetText(shown ? shown->text : std::string());
    if (Image* i = captionImage.get()) {
        i->sprite = shown ? shown->image : Ref<Sprite>();
        i->SetEnabled(i->sprite != nullptr);
    }
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const std::string& t : texts) options.push_back(OptionData{t, Ref<Sprite>()});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& more) {
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    _value = 0;
    RefreshShownValue();
}

}  // namespace Engine
