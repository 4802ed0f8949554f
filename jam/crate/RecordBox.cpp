/*
 * Fills a box with discs cloned from a template, in the order in which planets were completed.
 * Init clears the earlier discs, then AddRecordToBox finds the planet's instrument, clones the
 * template and has the clone dress itself. RecordPlace turns an index into a position for both the
 * discs and GetRecordPosition, so the two agree.
 */
#include "jam/crate/RecordBox.h"

#include <algorithm>

#include "engine/content/ContentLoader.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "foundation/progress/ProgressHandler.h"
#include "jam/JamModeObjectBase.h"
#include "jam/crate/PlanetRecord.h"

using namespace Engine;

namespace Zephyn::JamMode {

ZE_REGISTER(Zephyn::JamMode::RecordBox)

namespace {
constexpr int kLastPlace = 21;
}

// Spreads places 0 to 21 evenly along the forward axis: place 7 gives f = 1/3 and 0.9 - 0.6 = 0.3.
// Places above 21 share -0.9.
Vector3 RecordBox::RecordPlace(int p) {
    const float f = float(p) / float(kLastPlace);
    const float x = f < 0.0f ? 0.9f : 0.9f - 1.8f * std::clamp(f, 0.0f, 1.0f);
    return Vector3::forward * x;
}

void RecordBox::Init(JamModeObjectBase* currentJamObject) {
    // Every save sequence fills the box again: the discs of the last one would stack on their places.
    for (const auto& ref : _records)
        if (PlanetRecord* record = ref.get()) Destroy(record->gameObject());
    _records.clear();
    ProgressHandler* progress = ProgressHandler::Instance();
    if (!progress) return;
    const std::string current = currentJamObject ? currentJamObject->unlockPlanetID : std::string();
    // A copy: adding records must not meet a list that changes under it.
    const std::vector<std::string> completed = progress->GetCompletedPlanets();
    // The index counts skipped planets too, so places stay fixed: with A, B and C completed and B
    // current, A takes 0, C takes 2 and 1 stays empty.
    for (size_t i = 0; i < completed.size(); ++i)
        if (completed[i] != current) AddRecordToBox(completed[i], int(i));
}

void RecordBox::AddRecordToBox(const std::string& planetID, int position) {
    JamModeObjectBase* jamObject = GetJamObjectFromID(planetID);
    PlanetRecord* source = recordTemplate.get();
    if (!jamObject || !source) return;
    PlanetRecord* record = Instantiate(source, transform());
    if (!record) return;
    Transform* t = record->transform();
    // Together with the size of 300 below, this scale makes the disc 300 / 150 = 2 units wide in
    // the box.
    t->SetLocalScale(Vector3::one * (1.0f / 150.0f));
    t->SetLocalEulerAngles(Vector3(0.0f, 180.0f, 0.0f));
    t->SetLocalPosition(RecordPlace(position));
    if (auto* rect = record->GetComponent<RectTransform>()) rect->SetSizeDelta(Vector2(300.0f, 300.0f));
    record->Init(jamObject);
    _records.emplace_back(record);
}

std::vector<PlanetRecord*> RecordBox::Records() const {
    std::vector<PlanetRecord*> out;
    // Discs destroyed elsewhere are passed over, so callers get no null pointers.
    for (const auto& ref : _records)
        if (PlanetRecord* record = ref.get()) out.push_back(record);
    return out;
}

JamModeObjectBase* RecordBox::GetJamObjectFromID(const std::string& planetID) const {
    for (const auto& ref : jamModeObjects)
        if (JamModeObjectBase* jam = ref.get(); jam && jam->unlockPlanetID == planetID) return jam;
    return nullptr;
}

Vector3 RecordBox::GetRecordPosition(JamModeObjectBase*) const {
    ProgressHandler* progress = ProgressHandler::Instance();
    return RecordPlace(progress ? int(progress->GetCompletedPlanets().size()) : 0);
}

}  // namespace Zephyn::JamMode
