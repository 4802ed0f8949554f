/*
 * Runs input scripts, one command per line, against a stepped world and checks how they finish or
 * fail. The script injects input, a hook in the frame writes what the input state shows to the
 * log, and the script's own log and nolog commands search those lines. A script therefore tests
 * itself, and the C++ side mainly looks at finished, failed and the failure text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/InputScript.h"
#include "engine/core/Runtime.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/testing/TestWorld.h"

using namespace Engine;

namespace {
class InputScriptTest : public Testing::WorldTest {
protected:
    // Runs the script the way the player does, logging what the frame sees; at most frames frames.
    void Run(InputScript& script, int frames = 200) {
        // The lines written here are the ones the scripts search for: finger, phase as a number,
        // position. The scripts below expect 0 for a finger landing, 1 for moving, 3 for lifting
        // and 4 for a cancelled touch, so changing this format breaks them.
        int hook = Runtime::AddHook(FramePhase::Async, FrameOrder::Last, [] {
            for (const Touch& t : Input::touches())
                Debug::Log(Format("touch {0} {1} {2}", t.fingerId, static_cast<int>(t.phase), t.position.ToString()));
            if (Input::GetKeyDown(KeyCode::Escape)) Debug::Log("escape down");
            if (Input::gamepad(0).WentDown(GamepadButton::Start)) Debug::Log("start down");
        });
        // The frame limit ends the loop even if the script never finishes.
        for (int i = 0; i < frames && !script.finished() && !script.failed(); ++i) {
            // The script runs before the step, so that the frame can already see the input it
            // injects.
            script.Update();
            // An eighth of a second is exact in binary, so the times add up without rounding.
            world.Step(0.125f);
        }
        // Without this a second Run in the same test would log every line twice.
        Runtime::RemoveHook(hook);
    }
};
}  // namespace

TEST_F(InputScriptTest, TapDragKeysAndChecks) {
    // At 0.125 s a frame, the half-second drag has a frame at its midpoint, which gives (50, 0).
    // nolog passes because finger 5 never appears.
    InputScript script(R"(
        # a tap, then a drag over half a second
        tap 10 20
        log touch 0 0 (10.00, 20.00)
        log touch 0 3 (10.00, 20.00)
        drag 0 0 100 0 0.5
        log touch 0 1 (50.00, 0.00)
        log touch 0 3 (100.00, 0.00)
        key escape
        button start
        log escape down
        log start down
        nolog touch 5
        wait 1
    )");
    double start = Time::unscaledTimeAsDouble();
    Run(script);
    EXPECT_FALSE(script.failed()) << script.failure();
    EXPECT_TRUE(script.finished());
    EXPECT_GE(Time::unscaledTimeAsDouble() - start, 1.0);
}

TEST_F(InputScriptTest, MultiFingerTouches) {
    // Finger 1 is cancelled and must end with 4, finger 2 is lifted and must end with 3. A check
    // matches part of a line, so the first one can leave out the position.
    InputScript script(R"(
        touch 1 down 0 0
        touch 2 down 100 0
        touch 2 move 150 0
        touch 1 cancel
        touch 2 up 150 0
        log touch 1 4
        log touch 2 3 (150.00, 0.00)
    )");
    Run(script);
    EXPECT_FALSE(script.failed()) << script.failure();
}

TEST_F(InputScriptTest, FailuresNameTheLine) {
    // Line numbers in the messages count from 1. The ID limit is the largest signed 32-bit number;
    // 4294967294 squeezed into that type would turn into -2. 1e39 fits a double but not a float,
    // and nan has to be caught by itself, since every ordering comparison with it is false.
    struct Case {
        const char* text;
        const char* failure;
    } cases[] = {
        {"wait 0.1\nlog never said", "t:2: no log line contains \"never said\""},
        {"jump 1", "t:1: unknown command \"jump\""},
        {"tap 1", "t:1: expected \"tap X Y\""},
        {"key nokey", "t:1: unknown key \"nokey\""},
        {"button z", "t:1: unknown gamepad button \"z\""},
        {"tap 1 1\nnolog touch", "t:2: a log line contains \"touch\""},
        {"tap 0 0\ntouch 4294967294 down 1 1", "t:2: touch ID 4294967294 is not a whole number from 0 to 2147483647"},
        {"touch -1 down 1 1", "t:1: touch ID -1 is not a whole number from 0 to 2147483647"},
        {"touch 1.5 cancel", "t:1: touch ID 1.5 is not a whole number from 0 to 2147483647"},
        {"drag 0 0 100 100 nan", "t:1: \"nan\" is not a usable number (finite, at most 3.4e38 either way)"},
        {"drag 0 0 100 100 inf", "t:1: \"inf\" is not a usable number (finite, at most 3.4e38 either way)"},
        {"drag 0 0 100 100 -0.5", "t:1: a drag cannot last -0.5 seconds; give 0 or more"},
        {"tap 1e39 0", "t:1: \"1e39\" is not a usable number (finite, at most 3.4e38 either way)"},
        {"pointer nan 1", "t:1: \"nan\" is not a usable number (finite, at most 3.4e38 either way)"},
        {"stick left 0 -inf", "t:1: \"-inf\" is not a usable number (finite, at most 3.4e38 either way)"},
        {"wait nan", "t:1: \"nan\" is not a usable number (finite, at most 3.4e38 either way)"},
        {"wait -1", "t:1: cannot wait -1 seconds; give 0 or more"},
    };
    for (const Case& c : cases) {
        InputScript script(c.text, "t");
        // Twenty frames are 2.5 seconds, within which each of these scripts has to report its
        // failure.
        Run(script, 20);
        EXPECT_EQ(script.failure(), c.failure) << c.text;
    }
    // A file that can't be read still yields a script object, one that has already failed, so
    // callers check failed() and not for null.
    auto missing = InputScript::FromFile(world.TempDir() + "/none.txt");
    EXPECT_TRUE(missing->failed());
    auto folder = InputScript::FromFile(world.TempDir());
    EXPECT_EQ(folder->failure(), "input script " + world.TempDir() + ": is a folder, not a script file");
}

TEST_F(InputScriptTest, ARunThatEndsBeforeTheScriptFailsAtTheCommandItWasOn) {
    InputScript cut("tap 1 1\nwait 5\nlog never checked", "t");
    Run(cut, 6);
    // Running out of frames is not a failure in itself; it becomes one when EndOfRun is called.
    EXPECT_FALSE(cut.failed());
    cut.EndOfRun();
    EXPECT_EQ(cut.failure(), "t:2: the run ended before the script did (this command had not finished)");

    InputScript unstarted("\n# nothing yet\nkey escape", "t");
    unstarted.EndOfRun();
    EXPECT_EQ(unstarted.failure(), "t:3: the run ended before the script did (this command had not finished)");

    InputScript done("tap 1 1", "t");
    Run(done);
    ASSERT_TRUE(done.finished());
    done.EndOfRun();
    EXPECT_FALSE(done.failed());
}
