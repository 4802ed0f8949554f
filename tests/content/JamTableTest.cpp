// The recorder's table of jam instruments as the content authors it. A jam file names its
// instrument by its place in the table, so the table may only ever grow at its end: this list is
// the order jam files already written rely on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/testing/TestWorld.h"
#include "jam/JamModeObjectBase.h"
#include "jam/Recorder.h"

using namespace Engine;

namespace {

const std::vector<std::string> kTableOrder = {
    "TinewoodKeys",     "HollowlogDrums", "ReedsongHarp",     "LyrestepStrings",
    "HighlandSweep",    "EmbermodeKeys",  "BronzebellGongs",  "PelogwaterChimes",
    "MistgongHaze",     "VoltlineFilter", "NeonwireStrings",  "GridpulseMachine",
};

class JamTable : public Testing::WorldTest {
protected:
    void SetUp() override { Assets::SetContentRoot(ZEPHYN_CONTENT_DIR); }
};

TEST_F(JamTable, TheRecordersTableHoldsEveryJamInstrumentInItsFixedOrder) {
    auto* prefab = Assets::Load<GameObject>("jam/Recorder.prefab.json");
    ASSERT_NE(prefab, nullptr);
    const Zephyn::Recorder* recorder = prefab->GetComponent<Zephyn::Recorder>();
    ASSERT_NE(recorder, nullptr);
    std::vector<std::string> names;
    for (const auto& jam : recorder->jamObjects) {
        ASSERT_NE(jam.get(), nullptr);
        names.push_back(jam->jamObjectName);
        EXPECT_FALSE(jam->unlockPlanetID.empty()) << jam->jamObjectName << " is released by a planet";
        EXPECT_GE(jam->loopLength, 1);
    }
    EXPECT_EQ(names, kTableOrder);
    for (const LogEntry& e : world.logs().Entries()) EXPECT_EQ(e.type, LogType::Log) << e.message;
}

}  // namespace
