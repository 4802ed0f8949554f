/*
 * Keeps one flag in a function-local static, shared by the accessors and the reset hook registered
 * during static initialisation.
 */
#include "engine/input/Cursor.h"

#include "engine/core/Runtime.h"

namespace Engine {
namespace {

bool& Visible() {
    static bool visible = true;
    return visible;
}

const int kResetHook = Runtime::AddResetHook([] { Visible() = true; });

}  // namespace

bool Cursor::visible() { return Visible(); }
void Cursor::SetVisible(bool visible) { Visible() = visible; }

}  // namespace Engine
