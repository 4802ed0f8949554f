#pragma once
// A block's tick tracker, made on its first use under its name. The movers keep several (their
// rise, their traversable animation, their slide legs); copies share one tracker once it is made,
// as trackers do.
#include <optional>

#include "foundation/utilities/Ticker.h"

namespace Zephyn::PuzzleBlocks {

class LazyTracker {
public:
    using Tracker = Heddlow::Utilities::Ticker::Tracker;

    // name: a literal that outlives the tracker.
    explicit LazyTracker(const char* name) : _name(name) {}

    Tracker& get() {
        if (!_tracker) _tracker.emplace(_name);
        return *_tracker;
    }

    // Whether anything has used it yet.
    bool made() const { return _tracker.has_value(); }

    // Asks every tick now in flight to stop where it is (each still takes one last step).
    void StopAll() {
        Tracker& tick = get();
        for (int i = tick.queuedTicks(); i > 0; --i) tick.Stop();
    }

private:
    const char* _name;
    std::optional<Tracker> _tracker;
};

}  // namespace Zephyn::PuzzleBlocks
