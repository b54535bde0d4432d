/*
 * Collects the general helpers for scripts in one table: timers, random numbers, preferences,
 * listeners, dates, files, hashes, texts and logging. Most entries point straight at the C++
 * function. Small wrappers stand in where a script may pass nothing for a text, where an argument
 * is fixed, or where the Lua state itself is needed. The wrapped functions keep their plain script
 * names, so scripts do not notice the difference.
 */
#include "core/util/util.h"

#include "core/bindings/bindings.h"
#include "core/game_main.h"
#include "core/log_file.h"
#include "core/pools/active_util.h"
#include "core/timers/delays.h"
#include "core/util/date_util.h"
#include "core/util/file_util.h"
#include "core/util/listener_util.h"
#include "core/util/random_util.h"
#include "core/util/scene_util.h"
#include "core/util/text_util.h"
#include "engine/widgets/drop_down.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/slider.h"
#include "engine/widgets/toggle.h"

namespace {

using TextOrNone = std::optional<std::string_view>;

// Neither of these two fails its caller, even for a missing text.

Handle<Transform> FindChildOrNone(Handle<Transform> t, TextOrNone name) {
    // Without a name there is nothing to search for, and the result is an empty handle. The
    // optional has to be tested before it is dereferenced, because Util::FindChildRecursion is
    // given the text itself.
    return name ? Util::FindChildRecursion(t, *name) : nullptr;
}

// Only a missing text is handled here, with a log entry and no result. An empty text is not
// missing: it goes on to Util::DecodeBase64 like any other.
std::optional<std::string> DecodeBase64OrNone(TextOrNone code) {
    if (code) return Util::DecodeBase64(*code);
    Log::Error("base64解码错误");
    return std::nullopt;
}

}  // namespace

void BindUtil(Lua::State& lua) {
    using namespace Util;
    // BindVisuals adds its own entries to this same "Util" table, so a new name must be free in
    // both places. FindChildRecursion and DecodeBase64 are bound to the wrappers above; binding
    // the Util functions directly would lose the handling of a missing text. WriteLog fixes the
    // type to Info and leaves the middle argument empty, so scripts pass only the message.
    // CollectGC holds the Lua state by reference, so that state must outlive the binding.
    lua.Namespace("Util")
        .StaticGetter("IsWIFI", IsWIFI)
        .StaticGetter("LogPath", LogPath)
        .Variable("NeedBundleResUpdate", &Variables::NeedBundleResUpdate)
        .Variable("openEndless", &Variables::openEndless)
        .Variable("SkillSelectCnt", &Variables::SkillSelectCnt)
        .Function("ClearAllPool", ClearAllPool)
        .Function("DelayCall", DelayCall)
        .Function("CountDownTimeToDo", CountDownTimeToDo)
        .Function("IsWin", IsWin)
        .Function("WriteLogToFile", WriteLogToFile)
        .Function("LogSwitch", LogSwitch)
        .Function("GetRandomName", GetRandomName)
        .Function("Active", Active)
        .Function("Deactive", Deactive)
        .Function("IsLittleEndian", IsLittleEndian)
        .Function("SystemIs64", SystemIs64)
        .Function("GetRandomSeed", GetRandomSeed)
        .Function("GetRandom", GetRandom)
        .Function("GetRandomFloat", GetRandomFloat)
        .Function("BtnAddlistener", BtnAddlistener)
        .Function("ToggleAddlistener", ToggleAddlistener)
        .Function("BtnListenerClear", BtnListenerClear)
        .Function("SliderAddlistener", SliderAddlistener)
        .Function("ScrollRectAddlistener", ScrollRectAddlistener)
        .Function("DropDownAddListener", DropDownAddListener)
        .Function("SavePref", SavePref)
        .Function("SavePrefInt", SavePrefInt)
        .Function("LoadPrefInt", LoadPrefInt)
        .Function("SavePrefFloat", SavePrefFloat)
        .Function("LoadPrefFloat", LoadPrefFloat)
        .Function("LoadPref", LoadPref)
        .Function("DelPref", DelPref)
        .Function("AnimationPlay", AnimationPlay)
        .Function("DoMove", DoMove)
        .Function("SetActive", SetActive)
        .Function("Utf8ToByte", Utf8ToByte)
        .Function("ByteToUtf8", ByteToUtf8)
        .Function("ArrayCopy", ArrayCopy)
        .Function("GetColor", GetColor)
        .Function("FindChildRecursion", FindChildOrNone)
        .Function("FindChildsRecursion", FindChildsRecursion)
        .Function("CheckNickNameLimie", CheckNickNameLimie)
        .Function("UtcToDateTime", UtcToDateTime)
        .Function("GetNowUtcSecond", GetNowUtcSecond)
        .Function("GetZeroHourTime", GetZeroHourTime)
        .Function("GetLanguage", GetLanguage)
        .Function("FormatToDate", FormatToDate)
        .Function("FormatToDataTime", FormatToDataTime)
        .Function("GetStringToCharArr", GetStringToCharArr)
        .Function("EncodeBase64", EncodeBase64)
        .Function("DecodeBase64", DecodeBase64OrNone)
        .Function("NetWorkIsOk", NetWorkIsOk)
        .Function("CheckNetWork", CheckNetWork)
        .Function("EndsWithFast", EndsWithFast)
        .Function("StartsWithFast", StartsWithFast)
        .Function("Solution2Equation", Solution2Equation)
        .Function("CreateDirectory", CreateDirectory)
        .Function("DeleteDirectory", DeleteDirectory)
        .Function("CopyDirectory", CopyDirectory)
        .Function("MoveDirectory", MoveDirectory)
        .Function("DelEmptyDir", DelEmptyDir)
        .Function("SizeToMes", SizeToMes)
        .Function("GetFileContent", GetFileContent)
        .Function("md5", md5)
        .Function("md5file", md5file)
        .Function("md5buff", md5buff)
        .Function("sha256", sha256)
        .Function("sha256File", sha256File)
        .Function("WriteLog", [](std::string_view condition) { WriteLog(condition, {}, LogType::Info); })
        .Function("CollectGC", [&lua] { lua.CollectAll(); });
}
