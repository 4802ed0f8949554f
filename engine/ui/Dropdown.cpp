/*
 * Opens a list of option copies on the root canvas and shows the chosen option in the caption.
 * Show builds the blocker and the list; a click on an item goes to Pick, which closes the list and
 * sets the value, while a click on the blocker goes to Hide. The _expanded flag, not the drawn
 * list, decides whether Pick does anything.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {

ZE_REGISTER(Dropdown)
ZE_REGISTER(DropdownItem)
ZE_REGISTER(DropdownBlocker)

void DropdownItem::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = dropdown.get()) d->Pick(index);
}

void DropdownBlocker::OnPointerClick(const PointerEventData&) {
    if (Dropdown* d = dropdown.get()) d->Hide();
}

void Dropdown::Show() {
    if (_expanded || !IsInteractable() || options.empty()) return;
    _expanded = true;
    BuildList();
}

// Can be called repeatedly: the Refs are reset, so a second call, as from OnDisable and then
// OnDestroy, finds nothing to destroy.
void Dropdown::Hide() {
    _expanded = false;
    if (GameObject* list = _list.get()) Object::Destroy(list);
    if (GameObject* blocker = _blocker.get()) Object::Destroy(blocker);
    _list.Reset();
    _blocker.Reset();
}

GameObject* Dropdown::shownList() const { return _expanded ? _list.get() : nullptr; }

void Dropdown::BuildList() {
    RectTransform* templ = listTemplate.get();
    const Canvas* canvas = GetComponentInParent<Canvas>();
    const Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    // _expanded is already true here, so without a template the control still counts as open and
    // Pick works, with nothing drawn.
    if (!templ || !root || templ->transform()->childCount() == 0) return;
    Transform* top = root->transform();

    // Drawn after everything else on the canvas, so it lies over the list.
    GameObject* blocker = GameObject::Create("Blocker", top);
    auto* area = blocker->AddComponent<RectTransform>();
    // Anchors at opposite corners with a zero size delta stretch the blocker over the whole
    // canvas.
    area->SetAnchorMin({0.0f, 0.0f});
    area->SetAnchorMax({1.0f, 1.0f});
    area->SetSizeDelta({0.0f, 0.0f});
    blocker->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.0f);
    blocker->AddComponent<DropdownBlocker>()->dropdown = Ref<Dropdown>(this);
    _blocker = Ref<GameObject>(blocker);

    // Copied beside the template first, so that its rectangle is read in the authored place before
    // SetParent changes it.
    GameObject* list = Instantiate(templ->gameObject(), templ->transform()->parent());
    list->SetName("Dropdown List");
    // Moved to the top of the canvas where the template lay: a rectangle's place follows its
    // anchors, so they are set from the template's place on the screen.
    if (RectTransform* lr = RectTransform::Of(list)) {
        const Rect onScreen = lr->worldRect();
        const Vector2 size = lr->rect().size();
        const Vector2 pivot = lr->pivot();
        list->transform()->SetParent(top, false);
        const RectTransform* rootRect = RectTransform::Of(top);
        const Rect rootOnScreen = rootRect ? rootRect->worldRect() : Rect();
        const float rootWidth = rootRect ? rootRect->rect().width : 0.0f;
        // Screen pixels per unit of the root: 1920 pixels across 960 units gives 2. The fallback
        // of 1 avoids a division by zero.
        const float scale = rootWidth > 0.0f && rootOnScreen.width > 0.0f ? rootOnScreen.width / rootWidth : 1.0f;
        const Vector2 at(onScreen.x + pivot.x * onScreen.width, onScreen.y + pivot.y * onScreen.height);
        lr->SetAnchorMin({0.5f, 0.5f});
        lr->SetAnchorMax({0.5f, 0.5f});
        lr->SetSizeDelta(size);
        // Anchored at the root's centre, so the position is the pivot's offset from there in root
        // units. A pivot at (1160, 740) with the centre at (960, 540) and scale 2 gives (100,
        // 100).
        lr->SetAnchoredPosition((at - rootOnScreen.center()) / scale);
    } else {
        list->transform()->SetParent(top, false);
    }
    list->SetActive(true);
    _list = Ref<GameObject>(list);
    Transform* itemShape = list->transform()->GetChild(0);
    auto* itemRect = RectTransform::Of(itemShape->gameObject());
    const float step = itemRect ? itemRect->rect().height : 0.0f;
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = Instantiate(itemShape->gameObject(), itemShape->parent());
        item->SetName("Item " + std::to_string(i) + ": " + options[i].text);
        // Items step down from the authored place: at height 30, items 0, 1 and 2 are moved by 0,
        // -30 and -60.
        if (auto* r = RectTransform::Of(item); r && itemRect)
            r->SetAnchoredPosition(itemRect->anchoredPosition() - Vector2(0.0f, step * static_cast<float>(i)));
        if (Text* label = item->GetComponentInChildren<Text>(true)) label->SetText(options[i].text);
        auto* pick = item->AddComponent<DropdownItem>();
        pick->dropdown = Ref<Dropdown>(this);
        pick->index = static_cast<int>(i);
        item->SetActive(true);
    }
    // Hidden last, as the copies are made from it; left active, it would lie in the same place as
    // item 0.
    itemShape->gameObject()->SetActive(false);
}

void Dropdown::Set(int index, bool notify) {
    // With 3 options, index 7 becomes 2 and -1 becomes 0.
    int clamped = options.empty() ? 0 : std::clamp(index, 0, static_cast<int>(options.size()) - 1);
    if (clamped == _value) return;
    _value = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(_value);
}

void Dropdown::Pick(int index) {
    if (!_expanded) return;
    // Closed before the value changes, so handlers of onValueChanged find the list closed and may
    // open it again.
    Hide();
    SetValue(index);
}

void Dropdown::RefreshShownValue() {
    // After options are edited _value may lie past the end; the caption is then emptied.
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
