/*
 * Checks when routines wake from their waits and what ends them: switching off or destroying the
 * owner, an error, or their own stop. Routines write frame numbers or values into a list, which
 * the tests compare after stepping the game at 0.02 seconds a frame.
 */
#include "engine/scene/clock.h"
#include "support/game_test.h"

namespace {

struct Worker final : Component {
    Routine CountFrames() {
        while (true) {
            ++count;
            co_await NextFrame();
        }
    }
    int count = 0;
};

struct Note final : Counted {
    Routine WriteLater(std::string* out) {
        co_await NextFrame();
        *out = text;
    }
    std::string text = "a text too long for the small-string buffer";
};

class RoutineTest : public GameTest {
protected:
    Handle<Worker> worker = SceneObject::New("worker")->Add<Worker>();
    std::vector<int> frames;
};

Routine NoteFramesAfter(std::vector<Wait> waits, std::vector<int>* frames) {
    for (const Wait wait : waits) {
        co_await wait;
        frames->push_back(Time::FrameCount());
    }
}

TEST_F(RoutineTest, WaitsEndInTheRightFrame) {
    worker->StartRoutine(NoteFramesAfter(
        {EndOfFrame(), EndOfFrame(), NextFrame(), EndOfFrame(), GameDelay(0.1f), GameDelay(0)}, &frames));
    Step(20);
    // The 0.1 second delay starts in frame 3 and takes five frames, to 8. A delay of 0 still costs
    // a frame, while EndOfFrame after NextFrame ends within frame 3.
    EXPECT_THAT(frames, ElementsAre(1, 2, 3, 3, 8, 9));
}

TEST_F(RoutineTest, OnlyRealTimeRunsThroughAPause) {
    worker->StartRoutine(NoteFramesAfter({RealDelay(0.1f), GameDelay(0.1f)}, &frames));
    Time::SetScale(0);
    Step(50);
    Time::SetScale(1);
    Step(50);
    EXPECT_THAT(frames, ElementsAre(5, 55));
}

TEST_F(RoutineTest, SwitchingOffEndsARoutineForGoodButNotATimedOne) {
    const RoutineHandle plain = worker->StartRoutine(worker->CountFrames());
    const RoutineHandle timed = StartTimedRoutine(worker, worker->CountFrames());
    worker->sceneObject()->SetActive(false);
    worker->sceneObject()->SetActive(true);
    Step(3);
    EXPECT_FALSE(plain.IsRunning());
    // Both routines count once on starting, hence 2; after that only the timed one goes on, for 3
    // steps.
    EXPECT_EQ(worker->count, 2 + 3);

    worker->Destroy();
    EXPECT_FALSE(timed.IsRunning());
}

Routine Await(Routine inner) { co_await std::move(inner); }

TEST_F(RoutineTest, MethodNeverOutlivesItsObject) {
    std::string written;
    // The temporary holds the only reference, so the routine itself has to keep the Note alive
    // until the text is copied.
    StartServiceRoutine(MakeRef<Note>()->WriteLater(&written));
    const RoutineHandle borrowed = StartServiceRoutine(Await(worker->CountFrames()));
    worker->sceneObject()->Destroy();
    Step(3);
    EXPECT_THAT(written, HasSubstr("too long"));
    EXPECT_FALSE(borrowed.IsRunning());
}

RoutineOf<int> Half(int number) {
    co_await NextFrame();
    if (number % 2 != 0) throw Error("odd");
    co_return number / 2;
}

Routine KeepHalving(int number, std::vector<int>* seen, const RoutineHandle* stopAtFirst) {
    while (true) {
        number = co_await Half(number);
        if (stopAtFirst) stopAtFirst->Stop();
        seen->push_back(number);
    }
}

TEST_F(RoutineTest, InnerRoutineGivesItsResultOrItsError) {
    worker->StartRoutine(KeepHalving(12, &frames, nullptr));
    Step(5);
    // 12 gives 6, then 3. Halving 3 throws, and the error passes through co_await and ends the
    // outer routine.
    EXPECT_THAT(frames, ElementsAre(6, 3));
    EXPECT_THAT(TakeErrors(), ElementsAre("odd"));
}

TEST_F(RoutineTest, RoutineThatStopsItselfRunsToItsNextWait) {
    RoutineHandle self;
    // The routine gets the address of self because the handle exists only once StartRoutine
    // returns. Half waits a frame first, so Stop() finds it filled in.
    self = worker->StartRoutine(KeepHalving(12, &frames, &self));
    Step(5);
    EXPECT_THAT(frames, ElementsAre(6));
}

}  // namespace
