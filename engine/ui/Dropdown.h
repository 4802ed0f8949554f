#pragma once
// Dropdown: a choice among options; the caption shows the chosen option's text. onValueChanged
// fires with the new index only when the index changes.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class GameObject;
class Image;
class RectTransform;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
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
    // The open list as authored: an inactive rectangle whose first child is the look of one option
    // (its first Text shows the option's text). Each option is a copy of that child, one item
    // height below the previous one. Can be null: the list then opens without being drawn.
    Ref<RectTransform> listTemplate;
    Event<int> onValueChanged;

    template <class V>
    void Reflect(V& v) {
        Selectable::Reflect(v);
        v("captionText", captionText);
        v("captionImage", captionImage);
        v("template", listTemplate);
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
    // Opens the list (drawn on top of its canvas, over a screen-wide blocker that closes it when
    // clicked); nothing while not interactable or without options.
    void Show();
    void Hide();
    // Chooses option index from the open list and closes it; nothing while it is closed.
    void Pick(int index);
    // The drawn list while open, else null.
    GameObject* shownList() const;

    // A click on the closed control opens its list; on the open one closes it.
    void OnPointerClick(const PointerEventData&) override { _expanded ? Hide() : Show(); }

    void OnEnable() override { RefreshShownValue(); }
    // A list left open on a control that went away would hold its page's input.
    void OnDisable() override { Hide(); }
    void OnDestroy() override { Hide(); }

private:
    void Set(int index, bool notify);
    void BuildList();
    int _value = 0;
    bool _expanded = false;
    Ref<GameObject> _list, _blocker;
};

// One option of an open list: a click picks it.
class DropdownItem : public Behaviour, public IPointerClickHandler {
    ZE_OBJECT(DropdownItem, "Engine.DropdownItem", Behaviour)

public:
    Ref<Dropdown> dropdown;
    int index = 0;
    void OnPointerClick(const PointerEventData&) override;
};

// The screen-wide catcher behind an open list: a click beside the list closes it.
class DropdownBlocker : public Behaviour, public IPointerClickHandler {
    ZE_OBJECT(DropdownBlocker, "Engine.DropdownBlocker", Behaviour)

public:
    Ref<Dropdown> dropdown;
    void OnPointerClick(const PointerEventData&) override;
};

}  // namespace Engine
