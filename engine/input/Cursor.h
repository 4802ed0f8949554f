#pragma once
// The system pointer's visibility. The game draws its own pointer on desktop and asks for the
// system one to be hidden; the window back end applies the wish once per frame, headless it is
// only remembered. Visible by default and again after an engine reset.
namespace Engine {

class Cursor {
public:
    static bool visible();
    // Main thread; takes effect at the next drawn frame.
    static void SetVisible(bool visible);
};

}  // namespace Engine
