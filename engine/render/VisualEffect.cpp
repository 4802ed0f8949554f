/*
 * Keeps two separate stores for an effect: the latest value of each property by name, and a
 * history of calls in the order they came. The typed setters go through Set, which writes both;
 * the getters and Has calls go through Find, which reads only the values. SendEvent, Play, Stop,
 * Reinit and OnEnable add a record and then update the playing flag. Clearing one store leaves the
 * other as it was.
 */
#include "engine/render/VisualEffect.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/render/internal/RenderBackend.h"

namespace Engine {

ZE_REGISTER(VisualEffect)

template <class T>
void VisualEffect::Set(const std::string& name, const T& value, std::string text) {
    // A name has one slot whatever the type: SetInt("Rate", 3) followed by SetFloat("Rate", 2.5f)
    // leaves only the float, and HasInt("Rate") turns false.
    _values[name] = value;
    Record(VisualEffectRecord::Kind::Set, name, std::move(text));
}

template <class T>
const T* VisualEffect::Find(const std::string& name) const {
    auto it = _values.find(name);
    if (it == _values.end()) return nullptr;
    // Null when the slot holds another type; nothing is converted, so an int cannot be read as a
    // float. The pointer leads into the map and must not outlive the entry or a change of its
    // type.
    return std::get_if<T>(&it->second);
}

void VisualEffect::Record(VisualEffectRecord::Kind kind, std::string name, std::string value) {
    _history.push_back({kind, std::move(name), std::move(value), Time::frameCount()});
}

void VisualEffect::SetBool(const std::string& name, bool value) { Set(name, value, Engine::ToString(value)); }
void VisualEffect::SetInt(const std::string& name, int value) { Set(name, value, Engine::ToString(value)); }
void VisualEffect::SetFloat(const std::string& name, float value) { Set(name, value, Engine::ToString(value)); }
void VisualEffect::SetVector2(const std::string& name, const Vector2& value) { Set(name, value, value.ToString()); }
void VisualEffect::SetVector3(const std::string& name, const Vector3& value) { Set(name, value, value.ToString()); }
void VisualEffect::SetVector4(const std::string& name, const Vector4& value) { Set(name, value, value.ToString()); }

bool VisualEffect::GetBool(const std::string& name) const {
    auto* v = Find<bool>(name);
    return v ? *v : false;
}
int VisualEffect::GetInt(const std::string& name) const {
    auto* v = Find<int>(name);
    return v ? *v : 0;
}
float VisualEffect::GetFloat(const std::string& name) const {
    auto* v = Find<float>(name);
    return v ? *v : 0.0f;
}
Vector2 VisualEffect::GetVector2(const std::string& name) const {
    auto* v = Find<Vector2>(name);
    return v ? *v : Vector2();
}
Vector3 VisualEffect::GetVector3(const std::string& name) const {
    auto* v = Find<Vector3>(name);
    return v ? *v : Vector3();
}
Vector4 VisualEffect::GetVector4(const std::string& name) const {
    auto* v = Find<Vector4>(name);
    return v ? *v : Vector4();
}
bool VisualEffect::HasBool(const std::string& name) const { return Find<bool>(name) != nullptr; }
bool VisualEffect::HasInt(const std::string& name) const { return Find<int>(name) != nullptr; }
bool VisualEffect::HasFloat(const std::string& name) const { return Find<float>(name) != nullptr; }
bool VisualEffect::HasVector2(const std::string& name) const { return Find<Vector2>(name) != nullptr; }
bool VisualEffect::HasVector3(const std::string& name) const { return Find<Vector3>(name) != nullptr; }
bool VisualEffect::HasVector4(const std::string& name) const { return Find<Vector4>(name) != nullptr; }

// The name makes no difference to the flag: even an event meant to end the effect marks it as
// playing.
void VisualEffect::SendEvent(const std::string& eventName) {
    Record(VisualEffectRecord::Kind::Event, eventName);
    _playing = true;
}

void VisualEffect::Play() {
    Record(VisualEffectRecord::Kind::Play, {});
    _playing = true;
}

void VisualEffect::Stop() {
    Record(VisualEffectRecord::Kind::Stop, {});
    _playing = false;
}

// Adds no InitialEvent record, though the flag ends up as if one had been sent. Property values
// stay set.
void VisualEffect::Reinit() {
    Record(VisualEffectRecord::Kind::Reinit, {});
    _playing = !initialEventName.empty();
}

void RenderBackend::SetAliveParticleCount(VisualEffect& effect, int count) { effect._aliveParticles = count; }

// Walks the whole history and counts SendEvent records only: enabling with "OnPlay" and then
// sending "OnPlay" once gives 1, not 2.
int VisualEffect::EventCount(const std::string& eventName) const {
    int n = 0;
    for (auto& r : _history)
        if (r.kind == VisualEffectRecord::Kind::Event && r.name == eventName) ++n;
    return n;
}

void VisualEffect::OnEnable() {
    // Returning here leaves the flag as it was, whereas Reinit with an empty name clears it.
    if (initialEventName.empty()) return;
    Record(VisualEffectRecord::Kind::InitialEvent, initialEventName);
    _playing = true;
}

}  // namespace Engine
