/*
 * Tests the sequences of timed changes that move, scale, turn and fade floating texts. Play parses
 * a list of items from JSON, pushes it to one runner together with a text, and counts completions,
 * which the tests compare with the frames they let pass. The runner keeps finished sequences for
 * reuse and is also the single instance the class hands out. The easing curves are checked apart
 * from it, by calling them directly.
 */
#include "engine/scene/clock.h"
#include "engine/scene/templates.h"
#include "support/game_test.h"
#include "ui/hud/float_txt_utils.h"

namespace {

class TextAnimation : public GameTest {
protected:
    /// Plays a list of items on `text`, from (10, 20) with the direction (1, 0).
    Ref<AnimaSeqInfo> Play(const std::string& items) {
        // The list is read through a component's own field, so the items pass through the same
        // parsing as shipped data.
        const Handle<SceneObject> holder = Template(
            R"({"components": [{"kind": "FloatTxtUtils", "PAM_normal": {"anima_seq_item_list": )" + items + "}}]}");
        return runner->Push(
            {true, rect, text, {10, 20}, {1, 0}, holder->Get<FloatTxtUtils>()->PAM_normal, [this](auto, auto) {
                 ++completions;
             }});
    }

    Handle<FloatTxtUtils> runner = SceneObject::New("runner")->Add<FloatTxtUtils>();
    // The order of these two fields matters, since the rectangle is taken from the text when the
    // fixture is built.
    Handle<Text> text = SceneObject::NewWidget("text")->Add<Text>();
    Handle<RectTransform> rect = text->rectTransform();
    int completions = 0;
};

TEST(TextEasing, IsNumberedFromLinear) {
    // At a quarter of the time. The last is an unknown kind.
    const float expected[] = {0.25f,    0.07612f, 0.38268f, 0.14645f, 0.0625f,  0.4375f,  0.125f,   0.01563f,
                              0.57813f, 0.0625f,  0.00391f, 0.68359f, 0.03125f, 0.00098f, 0.76270f, 0.01563f,
                              0.00552f, 0.82322f, 0.01563f, 0.03175f, 0.66144f, 0.06699f, 0.4375f};
    for (int kind = 0; kind < std::ssize(expected); ++kind) {
        const auto type = static_cast<EaseType>(kind);
        EXPECT_NEAR(AnimaSeqInfo::Evaluate(type, 0.5f, 2), expected[kind], 1e-5) << kind;
        // Whatever its shape, a curve must start at exactly 0 and finish at exactly 1, or texts
        // would jump at the ends.
        EXPECT_EQ(AnimaSeqInfo::Evaluate(type, 0, 2), 0) << kind;
        EXPECT_EQ(AnimaSeqInfo::Evaluate(type, 2, 2), 1) << kind;
    }
    EXPECT_EQ(NameOf(EaseType::InOutCirc), "InOutCirc");
}

TEST_F(TextAnimation, ItemsOverlapAndTheLastListedEndsIt) {
    Play(R"([
        {"propertyType": "Pos", "duration": 0.2, "prop": {"pos_dir_type": "Fixed", "fixed_dir": [0, 1], "pos_OR": {"O": 100}}},
        {"propertyType": "Scale", "duration": 0.2, "easeType": "InQuad", "prop": {"scale": [3, 5, 7]}},
        {"propertyType": "Rot", "start": 0.15, "prop": {"rot_OR": {"O": 30}}},
        {"propertyType": "Fade", "duration": 1, "prop": {"alpha": 0}},
        {"propertyType": "Interval", "start": 0.2, "duration": 0.29}])");
    // Six frames make 0.1 seconds, half of the first two items. The position has gone 50 of 100,
    // from 20 to 70.
    Step(6);
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(10, 70, 0), 1e-3f));
    // The eased half is 0.25, so x is 1 + 2 * 0.25 = 1.5 and y is 1 + 4 * 0.25 = 2. The z value
    // stays 1 until the item ends and then becomes 7.
    EXPECT_THAT(rect->localScale(), IsNear(Vec3(1.5f, 2, 1)));
    EXPECT_EQ(rect->localEulerAngles().z, 0);

    // Sequences follow the scaled time, so a hundred frames at scale 0 bring them no further.
    Time::SetScale(0);
    Step(100);
    Time::SetScale(1);
    Step(19);
    EXPECT_EQ(completions, 0);
    Step(10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(runner->PlayingCount(), 0);
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(10, 120, 0)));
    EXPECT_EQ(rect->localScale(), Vec3(3, 5, 7));
    EXPECT_NEAR(rect->localEulerAngles().z, 30, 1e-3);
    // The interval listed last ends at 0.49 seconds. The fade would take a whole second and is cut
    // off halfway, at 0.5.
    EXPECT_NEAR(text->alpha(), 0.5f, 1e-3);
}

TEST_F(TextAnimation, APooledSequenceStartsAfreshAndDrawsAnew) {
    // The distance is 50 with a random part of up to 5, so from x = 10 the text lands near 60.
    const std::string jump = R"([{"prop": {"pos_OR": {"O": 50, "RanR": true, "R": 5}}}])";
    const Ref<AnimaSeqInfo> first = Play(jump);
    Step();
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(completions, 1);
    const Vec3 landed = rect->localPosition();

    // The finished sequence comes back as the same object, but it has to draw a new random
    // distance and start from the beginning.
    EXPECT_EQ(Play(jump), first);
    Step(2);
    EXPECT_NE(rect->localPosition(), landed);
    EXPECT_THAT(rect->localPosition(), IsNear(Vec3(60, 20, 0), 5.0f));
}

TEST_F(TextAnimation, EndsEarly) {
    const std::string wait = R"([{"propertyType": "Interval", "duration": 9}])";
    const Ref<AnimaSeqInfo> oldest = Play(wait);
    const Ref<AnimaSeqInfo> next = Play(wait);
    Play(wait);
    // Popping takes the oldest first and ends it without a completion.
    EXPECT_EQ(runner->Pop(), oldest);
    EXPECT_EQ(runner->Pop(), next);
    Step();
    EXPECT_EQ(runner->PlayingCount(), 1);
    EXPECT_EQ(completions, 0);

    // A sequence whose text is gone ends by itself, and unlike a popped one it does report its
    // completion.
    text->sceneObject()->Destroy();
    Step(3);
    EXPECT_EQ(runner->PlayingCount(), 0);
    EXPECT_EQ(completions, 1);
}

TEST_F(TextAnimation, ReportsBadData) {
    // An empty list gives no sequence but an error, the first in the list below.
    EXPECT_FALSE(Play("[]"));
    // An unknown property is reported once when it is set up and again for each update, yet the
    // sequence still runs to its end.
    Play(R"([{"propertyType": 7, "duration": 0.01}])");
    Step(3);
    EXPECT_EQ(completions, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre("arg.cfg_Info.anima_seq_item_list.Count == 0",
                                          "unimplements FloatTxtAnimaPropertyType.7, in initialize properties",
                                          "unimplements FloatTxtAnimaPropertyType.7, in update properties",
                                          "unimplements FloatTxtAnimaPropertyType.7, in update properties"));

    // A second runner is logged, and neither its creation nor its destruction may take the place
    // of the first.
    SceneObject::New("second")->Add<FloatTxtUtils>()->Destroy();
    Step();
    EXPECT_TRUE(Logged("FloatTxtUtils._inst != null"));
    EXPECT_EQ(FloatTxtUtils::Inst(), runner);
}

}  // namespace
