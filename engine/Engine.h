#pragma once
// The engine as one piece. Start binds every module's per-frame work to its step of the frame table
// (engine/core/Runtime.cpp) and its state to the engine reset, and hands the object model the data
// folder; the player and the test world call it before their first frame. Back ends bind their own
// steps when they start.
namespace Engine {

// Idempotent. Main thread.
void Start();

}  // namespace Engine
