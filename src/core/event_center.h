#pragma once

#include <string>

#include "engine/base/event.h"
#include "engine/base/math.h"

class Animator;
class RoleControlBase;

/// The event hub, `Service<EventCenter>()`: where the floors and the scripts meet without knowing each
/// other. A listener adds its handler when it becomes active and removes it when it goes away. A slot
/// with one owner is assigned by that owner, and emptied when the owner is destroyed.
struct EventCenter {
    Event<const std::string&> downLoadTextChange;  ///< One owner: the update view.
    Event<float> downLoadProgressChange;           ///< One owner: the update view.
    Event<Vec2, float, float> moveAction;          ///< Direction, angle, drag length.
    Event<> startMove;
    Event<> endMove;
    Event<> updateBattleUI;
    Event<> npcTalk;
    Event<bool> openGate;
    Event<int> intoNextStage;
    Event<int, Vec3, Handle<RoleControlBase>> monsterDie;  ///< Monster id, ground position, the enemy.
    Event<> updateBloodUI;
    Event<int> showSpecialInBattle;
    Event<> collectItem;
    Event<> showSolidEventBox;
    Event<> showRandomEventBox;
    Event<const std::string&, bool> triggerEventBox;      ///< The collider's name, and whether it was entered.
    Event<const std::string&, bool> triggerRoleEventBox;  ///< The same.
    Event<> InitMove;                                     ///< One owner: the joystick.
    Event<> PlayerDie;
    Event<float> updateBattleBlood;
    Event<Handle<RoleControlBase>> jumpEnd;  ///< One owner: the enemy roster.
    Event<> playerInjured;
    Event<int, const std::string&> serverErrorRetrun;  ///< Error code, message.
    Event<const std::string&> OnEmojiClick;
    Event<const std::string&> OnHrefClick;
    Event<bool> allmonsterDie;
    Event<const std::string&, Handle<Animator>> OnHallAniStateEnter;  ///< The state's tag.
    Event<const std::string&, Handle<Animator>> OnHallAniStateExit;
    Event<double, double> OnBeforeCoinCollect;  ///< Coin count, batch id.
    Event<double> OnSingleCoinCollect;          ///< Batch id.
    Event<> OnStopCollectingCoin;
    Event<> OnAllPlayerExpBarAnimaComplete;
    Event<> OnStageInitPlayerInfo;
    Event<bool> OnShowBeforeBossWarning;
    Event<> ResetAllIsolateCanvasOrder;
};
