#pragma once
// What game code includes for drawing: cameras, renderers and meshes, colliders and the physics
// switches, materials and property blocks, textures and sprites, PNG conversion, immediate debug
// drawing, lights, visual effects and the quality levels.
#include "engine/render/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Collider.h"
#include "engine/render/GL.h"
#include "engine/render/ImageConversion.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Physics.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/VirtualCamera.h"
#include "engine/render/VisualEffect.h"
#include "engine/render/VisualEffectAsset.h"
