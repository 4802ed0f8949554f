#pragma once
// The platform services beneath the publisher layer: HTTP, MD5, the main-thread dispatcher, the
// native bridge with named message handlers, loose JSON objects and the game-centre service.
#include "engine/platform/DynamicJson.h"
#include "engine/platform/GameCenter.h"
#include "engine/platform/HttpClient.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/Md5.h"
#include "engine/platform/MessageHandlers.h"
#include "engine/platform/NativeBridge.h"
