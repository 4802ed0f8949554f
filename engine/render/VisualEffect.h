#pragma once
// VisualEffect: a particle graph driven from code through exposed properties by name and named
// events. Headless there are no particles; the component keeps the property values and a history
// of what was set and sent, which tests read and the window back end simulates as the graph's
// description says (VisualEffectAsset, found by visualEffectAsset).
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Color.h"
#include "engine/core/math/Vector2.h"
#include "engine/core/math/Vector3.h"
#include "engine/core/math/Vector4.h"

namespace Engine {

struct VisualEffectRecord {
    enum class Kind { Set = 0, Event = 1, Play = 2, Stop = 3, Reinit = 4, InitialEvent = 5 };
    Kind kind = Kind::Set;
    // The property or event name; empty for Play, Stop and Reinit.
    std::string name;
    // The value set, in text form ("1", "True", "(1.00, 2.00)").
    std::string value;
    int frame = 0;
};

class VisualEffect : public Behaviour {
    ZE_OBJECT(VisualEffect, "Engine.VisualEffect", Behaviour)

public:
    // The name of the effect graph the window back end draws.
    std::string visualEffectAsset;
    // Simulation speed; 1 is normal.
    float playRate = 1.0f;
    // Sent when the effect is enabled; empty sends nothing.
    std::string initialEventName = "OnPlay";
    bool pause = false;

    template <class V>
    void Reflect(V& v) {
        Behaviour::Reflect(v);
        v("visualEffectAsset", visualEffectAsset);
        v("playRate", playRate);
        v("initialEventName", initialEventName);
        v("pause", pause);
    }

    void SetBool(const std::string& name, bool value);
    void SetInt(const std::string& name, int value);
    void SetUInt(const std::string& name, unsigned value) { SetInt(name, static_cast<int>(value)); }
    void SetFloat(const std::string& name, float value);
    void SetVector2(const std::string& name, const Vector2& value);
    void SetVector3(const std::string& name, const Vector3& value);
    void SetVector4(const std::string& name, const Vector4& value);
    void SetColor(const std::string& name, const Color& value) { SetVector4(name, static_cast<Vector4>(value)); }

    // Unset properties (or ones set with another type) read as zero / false.
    bool GetBool(const std::string& name) const;
    int GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    Vector2 GetVector2(const std::string& name) const;
    Vector3 GetVector3(const std::string& name) const;
    Vector4 GetVector4(const std::string& name) const;
    bool HasBool(const std::string& name) const;
    bool HasInt(const std::string& name) const;
    bool HasFloat(const std::string& name) const;
    bool HasVector2(const std::string& name) const;
    bool HasVector3(const std::string& name) const;
    bool HasVector4(const std::string& name) const;
    // Forgets every value set from code.
    void ResetOverrides() { _values.clear(); }

    void SendEvent(const std::string& eventName);
    void Play();
    void Stop();
    void Reinit();
    // Between Play (or the initial event) and Stop.
    bool isPlaying() const { return _playing; }
    // Particles the window back end drew at its last frame; always 0 headless, where none are.
    int aliveParticleCount() const { return _aliveParticles; }

    const std::vector<VisualEffectRecord>& history() const { return _history; }
    // Times SendEvent was called with this name.
    int EventCount(const std::string& eventName) const;
    void ClearHistory() { _history.clear(); }

    void OnEnable() override;

private:
    friend class RenderBackend;
    using Value = std::variant<bool, int, float, Vector2, Vector3, Vector4>;
    template <class T>
    void Set(const std::string& name, const T& value, std::string text);
    template <class T>
    const T* Find(const std::string& name) const;
    void Record(VisualEffectRecord::Kind kind, std::string name, std::string value = {});

    std::unordered_map<std::string, Value> _values;
    std::vector<VisualEffectRecord> _history;
    bool _playing = false;
    int _aliveParticles = 0;
};

}  // namespace Engine
