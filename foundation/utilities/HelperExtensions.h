#pragma once
// Turns a destroyed engine object into a plain null, so ordinary null tests treat it as gone.
#include "engine/core/Ref.h"

namespace Heddlow::Utilities {

class HelperExtensions {
public:
    // obj when it is a live engine object, else null.
    template <class T>
    static T* Get(T* obj) {
        return Engine::Live(obj);
    }
    template <class T>
    static T* Get(const Engine::Ref<T>& obj) {
        return obj.get();
    }
};

}  // namespace Heddlow::Utilities
