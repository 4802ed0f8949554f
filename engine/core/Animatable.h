#pragma once
// What clips reach on components: animated values by property name, and animation events by
// function name. Here in core so that every module's components can take part.
#include <string>

namespace Engine {

// A component whose values clips may drive by property name.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    // False when the property is not one of this component's.
    virtual bool SetAnimatedFloat(const std::string& property, float value) = 0;
};

// A component that animation events reach: the animator's object's components are told the
// event's function name as the clip's playback passes its time.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const std::string& functionName) = 0;
};

}  // namespace Engine
