#pragma once
// The player's progress: which intro, puzzles, planets and sun systems are done, which jam
// instruments and cut scenes are unlocked, and the stored solution of every puzzle. It is written
// whole, as one save record, after every change.
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "foundation/progress/PuzzleCompletionStates.h"
#include "foundation/save/SaveGameHandler.h"
#include "puzzle/path/PuzzleSolutionSave.h"

namespace Zephyn {

// A set of texts that remembers insertion order, so that the list stored from it is reproducible.
class OrderedStringSet {
public:
    OrderedStringSet() = default;
    explicit OrderedStringSet(const std::vector<std::string>& items) {
        for (const std::string& item : items) Add(item);
    }
    // False when the text was already a member.
    bool Add(const std::string& item) {
        if (!_members.insert(item).second) return false;
        _order.push_back(item);
        return true;
    }
    bool Contains(const std::string& item) const { return _members.count(item) != 0; }
    size_t Count() const { return _order.size(); }
    const std::vector<std::string>& Items() const { return _order; }

private:
    std::vector<std::string> _order;
    std::unordered_set<std::string> _members;
};

class GameProgressSave : public Heddlow::SaveGameHandler::SaveData {
public:
    using PuzzleCompletionStates = Zephyn::PuzzleCompletionStates;
    using Solution = std::shared_ptr<PathRecords::PuzzleSolutionSave>;

    bool didCompleteIntro = false;
    bool firstPlay = true;
    bool didCompleteAPuzzle = false;
    bool didCompleteAPlanet = false;
    bool didCompleteASystem = false;
    // In order of completion.
    std::vector<std::string> completedSunSystems;
    std::vector<std::string> completedPlanets;
    std::vector<std::string> fullyCompletedPlanets;
    // The stored form of the unlocked jam instruments (their jamObjectName); see UnlockedInstruments.
    std::vector<std::string> unlockedInstruments;
    // Planet ids, sun system ids and "GameComplete".
    std::vector<std::string> unlockedCutScenes;
    // One per puzzle id. Entries may be null; every scan skips them.
    std::vector<Solution> puzzleSolutions;

    // Not stored. The instrument set is built from unlockedInstruments on first use and written back
    // to it before every save; until then the list is saved exactly as it was loaded.
    std::optional<OrderedStringSet> unlockedInstrumentsHashSet;
    std::optional<OrderedStringSet> unlockedCutScenesHashset;

    bool DidCompleteIntro() const { return didCompleteIntro; }
    void SetDidCompleteIntro(bool value) { didCompleteIntro = value; }
    bool FirstPlay() const { return firstPlay; }
    void SetFirstPlay(bool value) { firstPlay = value; }
    bool DidCompleteAPuzzle() const { return didCompleteAPuzzle; }
    void SetDidCompleteAPuzzle(bool value) { didCompleteAPuzzle = value; }
    bool DidCompleteAPlanet() const { return didCompleteAPlanet; }
    void SetDidCompleteAPlanet(bool value) { didCompleteAPlanet = value; }
    bool DidCompleteASystem() const { return didCompleteASystem; }
    void SetDidCompleteASystem(bool value) { didCompleteASystem = value; }

    // The lists themselves, not copies.
    std::vector<std::string>& CompletedSunSystems() { return completedSunSystems; }
    std::vector<std::string>& CompletedPlanets() { return completedPlanets; }
    std::vector<std::string>& FullyCompletedPlanets() { return fullyCompletedPlanets; }
    std::vector<std::string>& UnlockedCutScenes() { return unlockedCutScenes; }
    std::vector<Solution>& PuzzleSolutions() { return puzzleSolutions; }
    // The in-memory instrument set, built from the stored list on first use.
    OrderedStringSet& UnlockedInstruments() {
        if (!unlockedInstrumentsHashSet) unlockedInstrumentsHashSet.emplace(unlockedInstruments);
        return *unlockedInstrumentsHashSet;
    }

    void OnAfterDeserialize() override {
        // A record read from a file starts with no instrument set: it is built from the list read.
        unlockedInstrumentsHashSet.reset();
        if (!unlockedCutScenesHashset) unlockedCutScenesHashset.emplace();
        SaveData::OnAfterDeserialize();
    }
    void OnBeforeSerialize() override {
        if (unlockedInstrumentsHashSet) unlockedInstruments = unlockedInstrumentsHashSet->Items();
        SaveData::OnBeforeSerialize();
    }

    template <class V>
    void Reflect(V& v) {
        SaveData::Reflect(v);
        v("didCompleteIntro", didCompleteIntro);
        v("firstPlay", firstPlay);
        v("didCompleteAPuzzle", didCompleteAPuzzle);
        v("didCompleteAPlanet", didCompleteAPlanet);
        v("didCompleteASystem", didCompleteASystem);
        v("completedSunSystems", completedSunSystems);
        v("completedPlanets", completedPlanets);
        v("fullyCompletedPlanets", fullyCompletedPlanets);
        v("unlockedInstruments", unlockedInstruments);
        v("unlockedCutScenes", unlockedCutScenes);
        v("puzzleSolutions", puzzleSolutions);
    }
};

}  // namespace Zephyn
