#pragma once
// The headless back end as game tests drive it: devices reported by hand (HeadlessInput), scripted
// input (InputScript) and the offline audio's recording (AudioRuntime::headless()). Game tests reach
// the back end through here, never directly.
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/HeadlessInput.h"
#include "engine/backend/headless/InputScript.h"
