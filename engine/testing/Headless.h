#pragma once
// The headless back end as game tests drive it: devices reported by hand (HeadlessInput) and
// scripted input (InputScript). Game tests reach the back end through here, never directly; the
// offline audio's recording is public (AudioRuntime::recorded()).
#include "engine/backend/headless/HeadlessInput.h"
#include "engine/backend/headless/InputScript.h"
