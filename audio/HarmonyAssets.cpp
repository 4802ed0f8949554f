// Registration of the harmony data assets, so content can name them.
#include "audio/PatternObject.h"
#include "audio/ScaleObject.h"
#include "audio/SettingsObjectEffect.h"
#include "audio/SettingsObjectScale.h"
#include "engine/content/TypeRegistry.h"

ZE_REGISTER(Zephyn::AudioSystem::ScaleObject)
ZE_REGISTER(Zephyn::AudioSystem::PatternObject)
ZE_REGISTER(Zephyn::AudioSystem::SettingsObjectBase)
ZE_REGISTER(Zephyn::AudioSystem::SettingsObjectScale)
ZE_REGISTER(Zephyn::AudioSystem::SettingsObjectEffect)
