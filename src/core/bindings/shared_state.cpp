/*
 * Exposes the state that C++ and the scripts share: the start-up object and constants, the slots
 * of the event hub, the layers and the current UUID. The bindings point at the C++ members
 * themselves instead of keeping a second set of values. BindSharedState is the entry point and
 * calls one helper for each group, and the helpers fill separate names. The strings are what
 * scripts look up, so renaming a C++ member does not require changing its string, while changing a
 * string breaks the scripts that use it.
 */
#include "core/shared_state.h"

#include "core/app_const.h"
#include "core/bindings/bindings.h"
#include "core/event_center.h"
#include "core/game_main.h"
#include "engine/animation/animator.h"

namespace {

void BindStartUp(Lua::State& lua) {
    // The class is registered with Component as its base, and the running instance is reached
    // through the class name.
    lua.Class<GameMain, Component>("GameMain")
        .Variable("instance", GameMain::instance)
        .Variable("mainCamera", GameMain::mainCamera)
        .Field("config", &GameMain::config)
        .Method("ReloadMaxAd", &GameMain::ReloadMaxAd);
    // Entries made with StaticGetter are given no setter, so scripts only read the channel, the
    // game name or isWhite. VersionFuncWeb builds a new list at every read, so a script that
    // changes its list alters nothing here. The raw versionType is not bound; scripts see it only
    // as isProduce.
    lua.Namespace("AppConst")
        .StaticGetter("ChannelID", &AppConst::ChannelID)
        .StaticGetter("GameName", &AppConst::GameName)
        .StaticGetter("VersionFuncWeb", [] { return MakeList(AppConst::VersionFuncWeb()); })
        .StaticGetter("isProduce", AppConst::isProduce)
        .StaticGetter("isWhite", &AppConst::isWhite)
        .StaticGetter("version", AppConst::version)
        .Variable("IsCheck", &AppConst::IsCheck)
        .Variable("buildType", &AppConst::buildType)
        .Variable("first", &AppConst::first)
        .Variable("subVersion", &AppConst::subVersion);
}

/// The slots that carry a role, and `Data.playerControl`, are bound by the floor that knows roles.
void BindEventCenter(Lua::State& lua) {
    // C++ code raises these same slots: RoleTrigger, for one, calls npcTalk, intoNextStage and
    // triggerEventBox, and whatever a script has put there runs during the physics contact. The
    // strings repeat the spelling of the members, serverErrorRetrun included, and a script has to
    // use exactly that.
    lua.Namespace("EventCenter")
        .Variable("downLoadTextChange", &EventCenter::downLoadTextChange)
        .Variable("downLoadProgressChange", &EventCenter::downLoadProgressChange)
        .Variable("moveAction", &EventCenter::moveAction)
        .Variable("startMove", &EventCenter::startMove)
        .Variable("endMove", &EventCenter::endMove)
        .Variable("updateBattleUI", &EventCenter::updateBattleUI)
        .Variable("npcTalk", &EventCenter::npcTalk)
        .Variable("openGate", &EventCenter::openGate)
        .Variable("intoNextStage", &EventCenter::intoNextStage)
        .Variable("updateBloodUI", &EventCenter::updateBloodUI)
        .Variable("showSpecialInBattle", &EventCenter::showSpecialInBattle)
        .Variable("collectItem", &EventCenter::collectItem)
        .Variable("showSolidEventBox", &EventCenter::showSolidEventBox)
        .Variable("showRandomEventBox", &EventCenter::showRandomEventBox)
        .Variable("triggerEventBox", &EventCenter::triggerEventBox)
        .Variable("triggerRoleEventBox", &EventCenter::triggerRoleEventBox)
        .Variable("InitMove", &EventCenter::InitMove)
        .Variable("PlayerDie", &EventCenter::PlayerDie)
        .Variable("updateBattleBlood", &EventCenter::updateBattleBlood)
        .Variable("playerInjured", &EventCenter::playerInjured)
        .Variable("serverErrorRetrun", &EventCenter::serverErrorRetrun)
        .Variable("OnEmojiClick", &EventCenter::OnEmojiClick)
        .Variable("OnHrefClick", &EventCenter::OnHrefClick)
        .Variable("allmonsterDie", &EventCenter::allmonsterDie)
        .Variable("OnHallAniStateEnter", &EventCenter::OnHallAniStateEnter)
        .Variable("OnHallAniStateExit", &EventCenter::OnHallAniStateExit)
        .Variable("OnBeforeCoinCollect", &EventCenter::OnBeforeCoinCollect)
        .Variable("OnSingleCoinCollect", &EventCenter::OnSingleCoinCollect)
        .Variable("OnStopCollectingCoin", &EventCenter::OnStopCollectingCoin)
        .Variable("OnAllPlayerExpBarAnimaComplete", &EventCenter::OnAllPlayerExpBarAnimaComplete)
        .Variable("OnStageInitPlayerInfo", &EventCenter::OnStageInitPlayerInfo)
        .Variable("OnShowBeforeBossWarning", &EventCenter::OnShowBeforeBossWarning)
        .Variable("ResetAllIsolateCanvasOrder", &EventCenter::ResetAllIsolateCanvasOrder);
}

void BindLayers(Lua::State& lua) {
    // Lua tells names apart by letter case, so trap and Trap are two entries bound to two
    // different members. The same care is needed with the prefixes: myBullet starts with a small
    // letter, MySurroundBullet with a capital.
    lua.Namespace("Layers")
        .Variable("wall", &Layers::wall)
        .Variable("water", &Layers::water)
        .Variable("trap", &Layers::trap)
        .Variable("myWalk", &Layers::myWalk)
        .Variable("myFly", &Layers::myFly)
        .Variable("otherWalk", &Layers::otherWalk)
        .Variable("otherFly", &Layers::otherFly)
        .Variable("myBullet", &Layers::myBullet)
        .Variable("myBulletThrow", &Layers::myBulletThrow)
        .Variable("otherBullet", &Layers::otherBullet)
        .Variable("otherBulletThrow", &Layers::otherBulletThrow)
        .Variable("MySurroundBullet", &Layers::MySurroundBullet)
        .Variable("OtherSurroundBullet", &Layers::OtherSurroundBullet)
        .Variable("MySurroundDefense", &Layers::MySurroundDefense)
        .Variable("OtherSurroundDefense", &Layers::OtherSurroundDefense)
        .Variable("Block", &Layers::Block)
        .Variable("Trap", &Layers::Trap)
        .Variable("Ground", &Layers::Ground);
}

}  // namespace

void BindSharedState(Lua::State& lua) {
    BindStartUp(lua);
    BindEventCenter(lua);
    BindLayers(lua);
    // Bound directly, as this group has a single entry.
    lua.Namespace("CDataCache").Variable("currentUUID", &CDataCache::currentUUID);
}
