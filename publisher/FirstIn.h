#pragma once
// The start-up object of the first scene: it hooks the initialisation and login results, asks for
// the splash advert while the player is not logged in, and logs in when its scene starts.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "publisher/VEXORUserExtraData.h"

namespace VexorSDK {

class FirstIn : public Engine::Behaviour {
    ZE_OBJECT(FirstIn, "VexorSDK.FirstIn", Engine::Behaviour)

public:
    // The first start-up object; a later one destroys its own object.
    static FirstIn* Instance() { return _instance.get(); }

    // The sample role record a login submits.
    static VEXORUserExtraData SampleRoleRecord();

    void Awake() override;
    void Start() override;

private:
    static inline Engine::Ref<FirstIn> _instance;
};

// A persistent helper object of the service layer; a second one destroys its component.
class Helper : public Engine::Behaviour {
    ZE_OBJECT(Helper, "VexorSDK.Helper", Engine::Behaviour)

public:
    static Helper* Instance() { return _instance.get(); }
    void Init() {}
    void Awake() override;

private:
    static inline Engine::Ref<Helper> _instance;
};

}  // namespace VexorSDK
