/*
 * Works out where a sprite lands in its rectangle and how large it naturally is. drawRect takes
 * the RectTransform's rectangle and, with preserveAspect, narrows it through FitAspect; the native
 * and preferred sizes use the sprite's textureRect directly.
 */
#include "engine/ui/Image.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

ZE_REGISTER(Image)

namespace {
// Shrinks one side of box to content's aspect and centres it. A 200 by 100 box with 50 by 50
// content has ratio 2 against 1, so width becomes 100 and x moves by 50. Empty sizes return box,
// which avoids dividing by zero.
Rect FitAspect(const Rect& box, const Rect& content) {
    if (content.width <= 0 || content.height <= 0 || box.width <= 0 || box.height <= 0) return box;
    float aspect = content.width / content.height;
    Rect r = box;
    if (box.width / box.height > aspect) {
        r.width = box.height * aspect;
        r.x = box.x + (box.width - r.width) * 0.5f;
    } else {
        r.height = box.width / aspect;
        r.y = box.y + (box.height - r.height) * 0.5f;
    }
    return r;
}
}  // namespace

Rect Image::drawRect() const {
    RectTransform* rt = rectTransform();
    Rect box = rt ? rt->rect() : Rect();
    Sprite* s = sprite.get();
    if (!preserveAspect || !s) return box;
    return FitAspect(box, s->textureRect());
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    Sprite* s = sprite.get();
    if (!rt || !s) return;
    Rect r = s->textureRect();
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, r.width);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, r.height);
}

float Image::preferredWidth() const {
    Sprite* s = sprite.get();
    return s ? s->textureRect().width : 0.0f;
}

float Image::preferredHeight() const {
    Sprite* s = sprite.get();
    return s ? s->textureRect().height : 0.0f;
}

}  // namespace Engine
