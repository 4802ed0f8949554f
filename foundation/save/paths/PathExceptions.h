#pragma once
// The missing-file and missing-folder errors of the path and file layer. Both are I/O errors, so
// callers that swallow I/O failures (a soft delete) swallow these too.
#include "engine/core/Exceptions.h"

namespace SimpleIO {

ZE_EXCEPTION(FileNotFoundException, Engine::IOException, "Unable to find the specified file.")
ZE_EXCEPTION(DirectoryNotFoundException, Engine::IOException, "Could not find a part of the path.")

}  // namespace SimpleIO
