/*
 * Registers Tracer, so that scene and prefab JSON can create it by name.
 */
#include "Tracer.h"

#include "engine/content/TypeRegistry.h"

ZE_REGISTER(EngineTests::Tracer)
