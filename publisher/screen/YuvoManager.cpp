/*
 * Shows and hides the hint and share buttons and picks the hint picture for the current puzzle.
 * Showing runs through a delayed coroutine, so hiding has to cancel coroutines as well as switch
 * the button off. The picture is found by object names alone: the planet's name selects a list of
 * sprites and the last character of the puzzle's name selects the entry, with one planet mapped by
 * full puzzle names instead.
 */
#include "publisher/screen/YuvoManager.h"

#include <utility>

#include "engine/content/TypeRegistry.h"
#include "publisher/VexorSDKManager.h"
#include "publisher/android/AndroidMessages.h"

ZE_REGISTER(YuvoManager)
ZE_REGISTER(ZephynTipsSpiritData)

namespace {
using Sprites = ZephynTipsSpiritData::Sprites;

// Every index outside the list gives null, so callers may pass the unchecked result of character
// arithmetic.
Engine::Sprite* Entry(const Sprites& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}

// The match is exact, "(Clone)" included, so a renamed planet object drops out of the table and
// gives null. The result points into d and must not outlive it.
const Sprites* ListOfPlanet(const ZephynTipsSpiritData& d, const std::string& planet) {
    static const std::pair<const char*, Sprites ZephynTipsSpiritData::*> kTable[] = {
        {"Planet_Oryx1_Kame(Clone)", &ZephynTipsSpiritData::KAMESprites},
        {"Planet_Oryx2_Mpopon(Clone)", &ZephynTipsSpiritData::MPOPOMASprites},
        {"Planet_Oryx3_Macuse(Clone)", &ZephynTipsSpiritData::MACUSESprites},
        {"Planet_Das System1_Blitz(Clone)", &ZephynTipsSpiritData::BLIPSprites},
        {"Planet_Das System2_Heimat(Clone)", &ZephynTipsSpiritData::HEIMATSprites},
        {"Planet_Das System3_Klang(Clone)", &ZephynTipsSpiritData::KLANGSprites},
        {"Planet_Eradan1_Obio(Clone)", &ZephynTipsSpiritData::OBIOSprites},
        {"Planet_Eradan2_Sela(Clone)", &ZephynTipsSpiritData::SELASprites},
        {"Planet_Eradan3_Suru(Clone)", &ZephynTipsSpiritData::SURUSprites},
        {"Planet_Hyperstition1_8Bit 1(Clone)", &ZephynTipsSpiritData::ARCADIASprites},
        {"Planet_Hyperstition2_8Bit 2(Clone)", &ZephynTipsSpiritData::MEGAMESprites},
        {"Planet_Hyperstition3_8Bit 3(Clone)", &ZephynTipsSpiritData::OCTADSprites},
        {"Planet_Kaelo1_Aloo(Clone)", &ZephynTipsSpiritData::ALOOSprites},
        {"Planet_Kaelo2_Poepoe(Clone)", &ZephynTipsSpiritData::POEPOESprites},
        {"Planet_Kaelo3_Ananas(Clone)", &ZephynTipsSpiritData::ANANASSprites},
        {"Planet_Zera Sun1_Hateta(Clone)", &ZephynTipsSpiritData::HATETASprites},
        {"Planet_Zera Sun2_Hiwet(Clone)", &ZephynTipsSpiritData::HIWETSprites},
        {"Planet_Zera Sun3_Yaqub(Clone)", &ZephynTipsSpiritData::UAQUBSprites},
        {"Planet_Sato1_Japan 1(Clone)", &ZephynTipsSpiritData::KYOSprites},
    };
    for (const auto& [name, list] : kTable)
        if (planet == name) return &(d.*list);
    return nullptr;
}
}  // namespace

YuvoManager* YuvoManager::GetInstance() {
    if (YuvoManager* live = _instance.get()) return live;
    if (Engine::GameObject* go = Engine::GameObject::Find(ObjectName))
        if (YuvoManager* found = go->GetComponent<YuvoManager>()) {
            _instance = found;
            return found;
        }
    // Never attached to an object, so it cannot start a show or touch a button.
    static YuvoManager* standIn = new YuvoManager();
    return standIn;
}

void YuvoManager::Awake() {
    // Only an object with the expected name may become the instance, and a live earlier one keeps
    // its place.
    if (!_instance.get() && gameObject()->name() == ObjectName) _instance = this;
    if (Engine::Button* share = tapTapShareButton.get()) share->onClick.Add(this, &YuvoManager::TapTapShare);
}

void YuvoManager::ShowTipButton() {
    // The planet is checked when the show is requested, not after the delay. With no current
    // puzzle the buttons are still shown.
    if (auto names = CurrentPuzzleNames(); names && names->planet == HintlessPlanet) return;
    StartCoroutine(DelayedShow());
}

Engine::Coroutine YuvoManager::DelayedShow() {
    co_await Engine::WaitForSecondsRealtime(ShowDelaySeconds);
    if (Engine::GameObject* hint = openTipButton.get()) hint->SetActive(true);
    if (Engine::Button* share = tapTapShareButton.get()) share->gameObject()->SetActive(true);
}

void YuvoManager::HideTipButton() {
    // Cancelling comes first in importance: a show still waiting would switch the button on again
    // up to 1.5 s later. It stops every coroutine of this behaviour, so one added for another
    // purpose would end here too.
    StopAllCoroutines();
    if (Engine::GameObject* hint = openTipButton.get()) hint->SetActive(false);
}

Engine::Sprite* YuvoManager::GetTipPanelSprite() const {
    return TipSpriteFor(zephynTipsSpiritData.get(), CurrentPuzzleNames());
}

Engine::Sprite* YuvoManager::TipSpriteFor(const ZephynTipsSpiritData* data, const std::optional<PuzzleNames>& names) {
    if (!data) return nullptr;
    if (!names) return Entry(data->KAMESprites, 0);
    // These puzzle names end in a letter, which the digit rule below cannot turn into an index, so
    // they are matched whole.
    if (names->planet == "Planet_Sato2_Japan 2(Clone)") {
        if (names->puzzle == "PlanetTutorial 3_Puzzle0 A") return Entry(data->SEISprites, 0);
        if (names->puzzle == "PlanetTutorial 3_Puzzle0 B") return Entry(data->SEISprites, 1);
        return nullptr;
    }
    if (names->planet == HintlessPlanet) return nullptr;
    const Sprites* list = ListOfPlanet(*data, names->planet);
    // An unlisted planet falls back to the first KAME picture, as does having no current puzzle.
    if (!list) return Entry(data->KAMESprites, 0);
    // back() needs a non-empty string. Below, a name ending in '3' gives entry 3, while one ending
    // in ')' gives 41 - 48 = -7, which Entry turns into null.
    if (names->puzzle.empty()) return nullptr;
    // The puzzle's number is the last character of its name; a name that ends otherwise has none.
    return Entry(*list, names->puzzle.back() - '0');
}

void YuvoManager::TapTapShare() {
    VexorSDK::VexorSDKManager::Instance()->callSpecialFinc(VexorSDK::CallSpecialFinc::TAPTAPSHARE, std::nullopt);
}
