#pragma once
// All of the engine's maths value types in one include.
#include "engine/core/math/Bounds.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Matrix4x4.h"
#include "engine/core/math/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/math/Rect.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"
#include "engine/core/math/VectorInt.h"
