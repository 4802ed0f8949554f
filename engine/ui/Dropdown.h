#pragma once
// Dropdown: a choice among options; the caption shows the chosen option's text. onValueChanged
// fires with the new index only when the index changes.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Image;
class Text;

class Dropdown : public Selectable {
    ZE_OBJECT(Dropdown, "Engine.Dropdown", Selectable)

public:
    struct OptionData {
        std::string text;
        Ref<Sprite> image;

        template <class V>
        void Reflect(V& v) {
            v("text", text);
            v("image", image);
        }
    };

    // Edit freely, then call RefreshShownValue (value is not re-clamped until the next SetValue).
    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    Event<int> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("captionText", captionText);
        v("captionImage", captionImage);
        v("options", options);
        v("value", _value);
    }

    int value() const { return _value; }
    // Clamped to the options (0 with none).
    void SetValue(int index) { Set(index, true); }
    void SetValueWithoutNotify(int index) { Set(index, false); }
    // Shows the chosen option in the caption (empty with no options).
    void RefreshShownValue();
    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& more);
    // Removes every option; value becomes 0 without an event.
    void ClearOptions();

    // The open list of options: while it is shown a click picks an option (Pick) or closes it.
    bool IsExpanded() const { return _expanded; }
    void Show() { _expanded = IsInteractable() && !options.empty(); }
    void Hide() { _expanded = false; }
    // Chooses option index from the open list and closes it; nothing while it is closed.
    void Pick(int index);

    void OnEnable() override { RefreshShownValue(); }
    // A list left open on a control that went away would hold its page's input.
    void OnDisable() override { _expanded = false; }

private:
    void Set(int index, bool notify);
    int _value = 0;
    bool _expanded = false;
};

}  // namespace Engine
