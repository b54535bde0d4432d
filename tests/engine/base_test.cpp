#include "engine/base/curve.h"
#include "engine/base/date_time.h"
#include "engine/base/random.h"
#include "engine/base/text.h"
#include "support/game_test.h"

namespace {

using BaseTest = GameTest;

struct Counter final : Tracked {
    void Bump() { ++count; }
    int count = 0;
};

TEST_F(BaseTest, HandleDoesNotReachTheObjectThatTakesOverItsSlot) {
    auto first = std::make_unique<Counter>();
    const Handle<Counter> stale = first.get();
    first.reset();
    Counter second;

    EXPECT_EQ(second.handleId().index, stale.id().index);
    EXPECT_FALSE(stale);
    EXPECT_THAT(ErrorOf([&] { stale->Bump(); }), HasSubstr("destroyed"));
    EXPECT_THROW(*Ref<Bytes>(), Error);
}

TEST_F(BaseTest, EventRemovesTheLastEqualHandlerAndForgetsDestroyedOwners) {
    Event<> event;
    auto counter = std::make_unique<Counter>();
    event.Add({counter.get(), &Counter::Bump});
    event.Add({counter.get(), &Counter::Bump});
    event();
    event.Remove({counter.get(), &Counter::Bump});
    event();
    EXPECT_EQ(counter->count, 3);

    counter.reset();
    EXPECT_FALSE(event);
    event();
}

TEST_F(BaseTest, RaiseCallsTheHandlersThatWereThereWhenItBegan) {
    auto event = std::make_unique<Event<>>();
    std::string calls;
    event->Add([&] {
        event->Add([&] { calls += "late"; });
        event.reset();
        calls += "a";
    });
    event->Add([&] { calls += "b"; });
    (*event)();
    EXPECT_EQ(calls, "ab");
}

TEST(Math, AnglesFollowTheLeftHandedConventions) {
    EXPECT_THAT(Euler(0, 90, 0) * kForward, IsNear(kRight));
    EXPECT_THAT(Euler(90, 90, 0) * kUp, IsNear(kRight));
    EXPECT_THAT(Euler(90, 0, 90) * kRight, IsNear(kForward));
    for (const Vec3 angles : {Vec3(10, 200, 30), Vec3(300, 45, 350), Vec3(0, 0, 0), Vec3(90, 30, 0)}) {
        EXPECT_THAT(EulerAngles(Euler(angles)), IsNear(angles, 0.05f));
    }
    for (const Vec3 direction : {Vec3(1, 2, 3), kUp, -kForward}) {
        EXPECT_THAT(LookRotation(direction) * kForward, IsNear(Normalized(direction)));
    }
    EXPECT_EQ(Normalized(kZero), kZero);
    EXPECT_EQ(Normalized(Quat(0, 0, 0, 0)), Quat());
}

TEST(Math, CurvesHoldLoopAndBounce) {
    const std::vector<Vec2> points = {{1, 0}, {3, 4}};
    EXPECT_FLOAT_EQ(Curve::Linear(points).Evaluate(1.5f), 1);
    EXPECT_FLOAT_EQ(Curve::Linear(points).Evaluate(9), 4);
    EXPECT_FLOAT_EQ(Curve::Linear(points, CurveWrap::Loop).Evaluate(3.5f), 1);
    EXPECT_FLOAT_EQ(Curve::Linear(points, CurveWrap::PingPong).Evaluate(3.5f), 3);
    EXPECT_FLOAT_EQ(Curve({{0, 0}, {1, 1}}).Evaluate(0.25f), 0.15625f);
    EXPECT_EQ(Curve::Linear({{1, 7}}, CurveWrap::Loop).Evaluate(5), 7);
}

TEST(Math, RandomRangesKeepTheirBounds) {
    RandomSource random(1);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert({random.Range(-1, 2), random.Range(12, 10), random.Range(7, 7)});
    EXPECT_THAT(seen, ElementsAre(-1, 0, 1, 7, 11, 12));
}

TEST(Text, BrokenUtf8IsReplacedByteByByte) {
    EXPECT_EQ(EncodeUtf8(DecodeUtf8("aé汉😀")), "aé汉😀");
    for (const std::string_view broken : {"\xC0\x80", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE6\xB1"}) {
        EXPECT_EQ(DecodeUtf8(broken), std::u32string(broken.size(), kReplacementCharacter));
    }
}

TEST(Text, AListForAMessageCountsWhatItLeavesOut) {
    EXPECT_EQ(Listed({}), "none");
    EXPECT_EQ(Listed({"a", "b"}), "a, b");
    EXPECT_EQ(Listed({"a", "b", "c", "d"}, 3), "a, b, c and 1 more");
}

TEST(JsonText, KeepsOrderAndSaysWhereItIsWrong) {
    const std::string text = R"({"z":[1,2.5,null],"a":"\"汉\n","big":9007199254740993})";
    EXPECT_EQ(Json::Parse(text).Dump(), text);
    EXPECT_THAT(ErrorOf([] { Json::Parse("{\n\"a\": }", "x.json"); }),
                HasSubstr("x.json: parse error at line 2, column 6"));
    EXPECT_THAT(ErrorOf([] { Json::Parse(std::string(100000, '[')); }), HasSubstr("nested"));
}

TEST(Dates, FormatAcrossTheEpoch) {
    EXPECT_EQ(DateTime().AddSeconds(951782400.25).Format("yyyy-MM-dd HH:mm:ss fff"), "2000-02-29 00:00:00 250");
    EXPECT_EQ(DateTime().AddSeconds(-1).Format("yyyy-MM-dd HH:mm:ss"), "1969-12-31 23:59:59");
    EXPECT_THROW(DateTime().AddSeconds(1e300), Error);
}

}  // namespace
