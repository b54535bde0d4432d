#include <optional>

#include "core/util/random_util.h"
#include "engine/base/text.h"
#include "support/game_test.h"
#include "support/unchangeable.h"

namespace {

using UtilTest = GameTest;

TEST_F(UtilTest, QuadraticRoots) {
    Script(R"(
        local cases = {{1, -3, 2, {2, 1}}, {-1, 2, 0, {2, 0}}, {-1, -2, 0, {0, -2}}, {-1, 0, 0, {0, 0}},
                       {0, 2, -4, {-math.huge, 2}}, {0, 2, 0, {0, 0}}, {1, 0, 1}, {0, 0, 1}, {0/0, 1, 1}}
        for i, case in ipairs(cases) do
            local roots, expected = {7, 7}, case[4] or {7, 7}
            assert(Util.Solution2Equation(case[1], case[2], case[3], roots) == (case[4] ~= nil), i)
            assert(roots[1] == expected[1] and roots[2] == expected[2], i)
        end
        assert(not pcall(Util.Solution2Equation, 1, -3, 2, {0}))
    )");
}

TEST_F(UtilTest, TextAndBytes) {
    Script(R"(
        assert(Util.CheckNickNameLimie(("汉"):rep(14)) and not Util.CheckNickNameLimie(("汉"):rep(13) .. "😀"))
        assert(table.concat(Util.GetStringToCharArr("a😀汉"), "|") == "a|😀||汉")
        assert(Util.DecodeBase64(Util.EncodeBase64("汉")) == "汉" and Util.DecodeBase64("*") == "*")
        assert(Util.DecodeBase64(nil) == nil)
        assert(Util.GetColor("#f008") == Color(1, 0, 0, 8 / 15) and Util.GetColor("Blue") == Color(0, 0, 1))

        local bytes = Util.Utf8ToByte("abcdef")
        Util.ArrayCopy(bytes, 0, bytes, 2, 4)
        assert(Util.ByteToUtf8(bytes) == "ababcd")
        for _, range in ipairs({{-1, 0, 1}, {0, 3, 4}, {1, 0, 0x7FFFFFFFFFFFFFFFLL}, {0, 0, -1}}) do
            assert(not pcall(Util.ArrayCopy, bytes, range[1], bytes, range[2], range[3]))
        end
    )");
    EXPECT_THAT(TakeErrors(), ElementsAre("base64解码错误", "base64解码错误"));

    std::set<int> lengths;
    for (int i = 0; i < 500; ++i) lengths.insert(Utf16Length(Util::GetRandomName(i % 2 == 0)));
    EXPECT_THAT(lengths, ElementsAre(2, 3, 4));
}

TEST_F(UtilTest, DatesWestOfUniversalTime) {
    setenv("TZ", "WST5", 1);
    const ScopeExit restore([] { unsetenv("TZ"); });
    Script(R"(
        assert(Util.FormatToDate(0) == "1970-01-01" and Util.FormatToDataTime(0) == "1969-12-31")
        local date = Util.UtcToDateTime(86400 * 365, true)
        assert(tostring(date) == "1970-12-31 19:00:00" and date - Util.GetZeroHourTime(date) == 19 * 3600)
    )");
}

TEST_F(UtilTest, PreferencesOutlastTheRun) {
    Script("Util.SavePref('language', 'de'); Util.SavePrefInt('gone', 1); Util.DelPref('gone')");
    Restart();
    Script("assert(Util.GetLanguage() == 'de' and Util.LoadPrefInt('gone', 4) == 4 and Util.LoadPref('none') == '')");

    // A folder that takes no new name stands for a full or read-only disk.
    std::optional<Unchangeable> refusing(writable.path());
    if (!refusing->refusal.empty()) GTEST_SKIP() << "no folder can be made unchangeable here: " << refusing->refusal;
    Script("Util.SavePrefInt('step', 3); Util.SavePrefFloat('volume', 0.5); assert(Util.LoadPrefInt('step', 0) == 3)");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("the preferences are kept in memory, unsaved: "),
                                          HasSubstr("the preferences are kept in memory, unsaved: ")));
    refusing.reset();
    Script("Util.SavePref('language', 'fr')");
    Restart();
    Script(
        "assert(Util.LoadPrefInt('step', 0) == 3 and Util.LoadPrefFloat('volume', 0) == 0.5 and Util.GetLanguage() == "
        "'fr')");
}

TEST_F(UtilTest, SceneHelpersTakeObjectsAndComponents) {
    Script(R"(
        local E = SceneObjectExtension
        local panel = SceneObject.NewWidget("panel")
        local bar = SceneObject.NewWidget("x", SceneObject.NewWidget("inner", panel.transform).transform).rectTransform
        local plain = SceneObject.New("x", panel.transform)
        assert(Util.FindChildRecursion(panel.transform, "x") == bar and Util.FindChildRecursion(nil, "x") == nil)
        assert(#Util.FindChildsRecursion(panel.transform, "x") == 2 and Util.FindChildRecursion(panel.transform) == nil)

        E.SetParent(bar, panel.transform)
        E.SetSizeDeltaX(panel, 400)
        bar.anchorMin, bar.anchorMax = Vec2(0, 0), Vec2(1, 0)
        E.SetSize(bar, 300, 20)
        assert(bar.sizeDelta == Vec2(-100, 20) and E.GetSize(bar.sceneObject) == Vec2(300, 20))

        E.SetLocalScale(plain, 2)
        E.SetPosition(plain.transform, 1, 2, 3)
        E.SetAnchoredPositionX(plain, 9)
        assert(plain.transform.position == Vec3(1, 2, 3) and E.GetSize(plain) == Vec2() and E.GetSize(nil) == Vec2())
        assert(not pcall(E.SetActive, nil, true))

        E.SetParent(bar, nil, false)
        E.SetSize(bar, 1, 1)
    )");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("当前不存在父节点")));
}

TEST_F(UtilTest, ValueTweensReportLoopAndCanBeRetargetedOrKilled) {
    Script(R"(
        calls = ""
        local function note(text) return function() calls = calls .. text end end
        TweenUtil.DoMoveFloat(3, LoopType.Yoyo, 0, 1, 0.5, 0, Ease.Linear, nil, note("c"), note("s"))
        counter = TweenUtil.DoMoveInt(0, 0, 0, 100, 2, 0, Ease.Linear, function(now) value = now end)
        local key = {}
        TweenUtil.DoMoveVector(1, 0, Vec3(), Vec3(1), 1, 0, 0, nil, note("!")):SetId(key)
        TweenUtil.CleanTween(key)
    )");
    Advance(1);
    Script("assert(value == 50); TweenUtil.ReSetTweenValue(counter, 10)");
    Advance(1);
    Script("assert(value == 30 and calls == 'sssc'); assert(not pcall(TweenUtil.ReSetTweenValue, counter, Vec3()))");
}

}  // namespace
