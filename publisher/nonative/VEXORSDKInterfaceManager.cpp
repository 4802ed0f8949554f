/*
 * Gives the operations declared in the header a body that throws, so a derived channel overrides
 * just what it serves and a call to anything else ends in an exception naming the operation. All
 * the bodies go through one helper, touch no state and raise no callback.
 */
#include "publisher/nonative/VEXORSDKInterfaceManager.h"

namespace VexorSDK {

namespace {
// Being marked as never returning is what lets the bool, int and int64_t operations below consist
// of this call alone, with no return statement. The operation name is appended to the text, so
// Login gives "The method or operation is not implemented: Login".
[[noreturn]] void NotImplemented(const char* operation) {
    throw NotImplementedException(std::string("The method or operation is not implemented: ") + operation);
}
}  // namespace

// The exception leaves before the login flag or a login callback is touched, so a caller waiting
// for OnLoginSuccess gets the exception in its place.
void VEXORSDKInterfaceManager::Login() { NotImplemented("Login"); }
void VEXORSDKInterfaceManager::Logout() { NotImplemented("Logout"); }
void VEXORSDKInterfaceManager::switchAccount() { NotImplemented("switchAccount"); }
// The argument is unnamed and never read, so the outcome is the same for complete and for empty
// data.
void VEXORSDKInterfaceManager::submitExtraData(const VEXORUserExtraData&) { NotImplemented("submitExtraData"); }
void VEXORSDKInterfaceManager::Exit() { NotImplemented("Exit"); }
void VEXORSDKInterfaceManager::ShowSplash(const std::string&) { NotImplemented("ShowSplash"); }
void VEXORSDKInterfaceManager::ShowBanner(const std::string&, const std::string&) { NotImplemented("ShowBanner"); }
void VEXORSDKInterfaceManager::HideBanner() { NotImplemented("HideBanner"); }
// An availability query throws as well; it does not answer false. A channel without this kind of
// advert must therefore still override the query if callers are to be able to ask.
bool VEXORSDKInterfaceManager::getIntersFlag() { NotImplemented("getIntersFlag"); }
void VEXORSDKInterfaceManager::ShowInters(const std::string&) { NotImplemented("ShowInters"); }
bool VEXORSDKInterfaceManager::getVideoFlag() { NotImplemented("getVideoFlag"); }
void VEXORSDKInterfaceManager::ShowReward(const std::string&) { NotImplemented("ShowReward"); }
bool VEXORSDKInterfaceManager::getHiddenVideoFlag() { NotImplemented("getHiddenVideoFlag"); }
void VEXORSDKInterfaceManager::ShowHiddenVideo(const std::string&) { NotImplemented("ShowHiddenVideo"); }
bool VEXORSDKInterfaceManager::getBigNativeFlag() { NotImplemented("getBigNativeFlag"); }
void VEXORSDKInterfaceManager::showBigNative(const std::string&) { NotImplemented("showBigNative"); }
void VEXORSDKInterfaceManager::hideBigNative() { NotImplemented("hideBigNative"); }
bool VEXORSDKInterfaceManager::getFloatIconFlag() { NotImplemented("getFloatIconFlag"); }
// Showing, hiding and the flag are three separate overrides. A channel that replaces only
// getFloatIconFlag() still throws from here when the icon is requested.
void VEXORSDKInterfaceManager::ShowFloatIcon(float, float, const std::string&) { NotImplemented("ShowFloatIcon"); }
void VEXORSDKInterfaceManager::HideFloatIcon() { NotImplemented("HideFloatIcon"); }
bool VEXORSDKInterfaceManager::getNativeLucencyFlag() { NotImplemented("getNativeLucencyFlag"); }
void VEXORSDKInterfaceManager::ShowNativeLucency(float, float, const std::string&) { NotImplemented("ShowNativeLucency"); }
void VEXORSDKInterfaceManager::HideNativeLucency() { NotImplemented("HideNativeLucency"); }
void VEXORSDKInterfaceManager::CentermutualPush(int) { NotImplemented("CentermutualPush"); }
// Neither the default channel nor the no-advert channel overrides this one, so the call throws on
// both.
void VEXORSDKInterfaceManager::CrossPushAction(int) { NotImplemented("CrossPushAction"); }
void VEXORSDKInterfaceManager::setGameArchive(const std::string&, const std::string&) { NotImplemented("setGameArchive"); }
// Returns nothing even where it is served, so a caller cannot read an archive from the call
// itself.
void VEXORSDKInterfaceManager::getGameArchive(const std::string&) { NotImplemented("getGameArchive"); }
void VEXORSDKInterfaceManager::ClearGameArchive(const std::string&) { NotImplemented("ClearGameArchive"); }
void VEXORSDKInterfaceManager::UmCustomEvent(const std::string&, const std::string&) { NotImplemented("UmCustomEvent"); }
void VEXORSDKInterfaceManager::UmRegisterEvent(const std::string&) { NotImplemented("UmRegisterEvent"); }
void VEXORSDKInterfaceManager::setUserProperty(const std::string&) { NotImplemented("setUserProperty"); }
void VEXORSDKInterfaceManager::setUserSetOnce(const std::string&) { NotImplemented("setUserSetOnce"); }
void VEXORSDKInterfaceManager::setTrackUserAdd(const std::string&) { NotImplemented("setTrackUserAdd"); }
void VEXORSDKInterfaceManager::showProtocol() { NotImplemented("showProtocol"); }
void VEXORSDKInterfaceManager::showUserAgreement() { NotImplemented("showUserAgreement"); }
void VEXORSDKInterfaceManager::getGameObbRes(const std::string&) { NotImplemented("getGameObbRes"); }
void VEXORSDKInterfaceManager::getBlockedWords(const std::string&) { NotImplemented("getBlockedWords"); }
// No neutral channel number is made up here; a derived class has to supply one, as the default and
// no-advert channels do with 0.
int VEXORSDKInterfaceManager::requestChannelValue() { NotImplemented("requestChannelValue"); }
bool VEXORSDKInterfaceManager::isSingleGame() { NotImplemented("isSingleGame"); }
bool VEXORSDKInterfaceManager::getCustomSwitch() { NotImplemented("getCustomSwitch"); }
void VEXORSDKInterfaceManager::Openforum() { NotImplemented("Openforum"); }
// There is no fallback to a local clock or to zero, so a caller that needs a time must be ready
// for the exception.
int64_t VEXORSDKInterfaceManager::getNewTime() { NotImplemented("getNewTime"); }

}  // namespace VexorSDK
