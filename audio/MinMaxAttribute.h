#pragma once
// An editor annotation for a range field: its limits and what the inspector shows. No effect at
// run time; kept so tools that read field annotations find it.

namespace Zephyn::AudioSystem::Attributes {

struct MinMaxAttribute {
    float MinLimit = 0.0f;
    float MaxLimit = 1.0f;
    bool ShowEditRange = false;
    bool ShowDebugValues = false;

    MinMaxAttribute(int min, int max) : MinLimit(float(min)), MaxLimit(float(max)) {}
};

}  // namespace Zephyn::AudioSystem::Attributes
