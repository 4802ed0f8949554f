#pragma once
// The note event: what a player, the jam recorder and the note router pass around. It carries
// scale degrees, never pitches; the conductor turns them into notes when they sound.
#include <vector>

#include "engine/core/math/Vector2.h"
#include "jam/Recorder.h"

namespace Zephyn {

struct Recorder::Event {
    enum class EventTypes { NoteOn = 0, NoteOff = 1, NoteDown = 2 };

    // Where the note was touched, in screen pixels.
    struct SerializedPosition {
        float x = 0.0f;
        float y = 0.0f;

        SerializedPosition() = default;
        SerializedPosition(float x_, float y_) : x(x_), y(y_) {}
        Engine::Vector2 GetPosition() const { return {x, y}; }

        template <class V>
        void Reflect(V& v) {
            v("x", x);
            v("y", y);
        }
        bool operator==(const SerializedPosition&) const = default;
    };

    // The sixteenth step of a recorded note; -1 starts the notes at once.
    int step = 0;
    EventTypes state = EventTypes::NoteOn;
    // Scale degrees, pad indexes of a kit, or the preset index of an effect.
    std::vector<int> notes;
    // Audio-clock seconds at which the notes start; never saved.
    double ScheduledPlaytime = 0.0;
    // Seconds added to the play time.
    double drift = 0.0;
    // One start offset in seconds per note.
    std::vector<double> chordStrum;
    SerializedPosition position;
    float value = 0.0f;
    float volume = 0.0f;

    Event() = default;
    // One note.
    Event(int step, int note, double playTime, double drift, float positionX, float positionY, float volume,
          EventTypes state)
        : step(step), state(state), notes{note}, ScheduledPlaytime(playTime), drift(drift), chordStrum{0.0},
          position(positionX, positionY), value(0.0f), volume(volume) {}
    // A chord; chordStrum holds one offset per note.
    Event(int step, std::vector<int> notes, double playTime, double drift, std::vector<double> chordStrum,
          float positionX, float positionY, float volume, EventTypes state)
        : step(step), state(state), notes(std::move(notes)), ScheduledPlaytime(playTime), drift(drift),
          chordStrum(std::move(chordStrum)), position(positionX, positionY), value(-1.0f), volume(volume) {}
    // The single note 0 at the origin.
    Event(int step, double playTime, double drift, float volume, EventTypes state)
        : step(step), state(state), notes{0}, ScheduledPlaytime(playTime), drift(drift), chordStrum{0.0},
          position(0.0f, 0.0f), value(0.0f), volume(volume) {}

    // The saved fields; the play time belongs to one run of the clock and is not among them.
    template <class V>
    void Reflect(V& v) {
        v("step", step);
        v("state", state);
        v("notes", notes);
        v("drift", drift);
        v("chordStrum", chordStrum);
        v("position", position);
        v("value", value);
        v("volume", volume);
    }
};

}  // namespace Zephyn
