#pragma once
// What game code includes for animation: curves, clips, animators and timelines.
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/TimelineAsset.h"
