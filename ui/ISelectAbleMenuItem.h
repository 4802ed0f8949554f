#pragma once
// What the gamepad can select on a settings page: the selectors and the page's Back entry.

namespace Zephyn::UI {

class ISelectAbleMenuItem {
public:
    virtual ~ISelectAbleMenuItem() = default;
    virtual void SetSelected(bool state) = 0;
    // The gamepad's Primary press on the selected item.
    virtual void DoTap() = 0;
    // direction is -1 (left) or +1 (right).
    virtual void ChangeValueHorizontal(int direction) = 0;
};

}  // namespace Zephyn::UI
