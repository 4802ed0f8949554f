#pragma once
// The hint pictures of the publisher's hint panel: one list per planet; entry n of a list is the
// hint of the planet's puzzle whose object name ends in the digit n. The pictures are authored.
#include <vector>

#include "engine/content/ScriptableObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

class ZephynTipsSpiritData : public Engine::ScriptableObject {
    ZE_OBJECT(ZephynTipsSpiritData, "ZephynTipsSpiritData", Engine::ScriptableObject)

public:
    using Sprites = std::vector<Engine::Ref<Engine::Sprite>>;

    Sprites KAMESprites, MACUSESprites, MPOPOMASprites, BLIPSprites, HEIMATSprites, KLANGSprites, OBIOSprites,
        SELASprites, SURUSprites, ARCADIASprites, MEGAMESprites, OCTADSprites, ALOOSprites, ANANASSprites,
        POEPOESprites, HATETASprites, HIWETSprites, UAQUBSprites, KYOSprites, SEISprites;

    template <class V>
    void Reflect(V& v) {
        ScriptableObject::Reflect(v);
        v("KAMESprites", KAMESprites);
        v("MACUSESprites", MACUSESprites);
        v("MPOPOMASprites", MPOPOMASprites);
        v("BLIPSprites", BLIPSprites);
        v("HEIMATSprites", HEIMATSprites);
        v("KLANGSprites", KLANGSprites);
        v("OBIOSprites", OBIOSprites);
        v("SELASprites", SELASprites);
        v("SURUSprites", SURUSprites);
        v("ARCADIASprites", ARCADIASprites);
        v("MEGAMESprites", MEGAMESprites);
        v("OCTADSprites", OCTADSprites);
        v("ALOOSprites", ALOOSprites);
        v("ANANASSprites", ANANASSprites);
        v("POEPOESprites", POEPOESprites);
        v("HATETASprites", HATETASprites);
        v("HIWETSprites", HIWETSprites);
        v("UAQUBSprites", UAQUBSprites);
        v("KYOSprites", KYOSprites);
        v("SEISprites", SEISprites);
    }
};
