-- A chapter, from the hero's arrival to victory or defeat.
local Coins = require("battle/coins")
local Flow = require("flow")
local Roles = require("battle/roles")
local Skills = require("battle/skills")
local Stage = require("battle/stage")
local View = require("view")
require("battle/rules")

local function no() return false end

-- The battle display asks for the mode.
BattleManager = { IsNormalMode = function() return true end, IsChallengeMode = no, IsEndlessMode = no, IsMatchMode = no }

local hero, roster

local function finish(won)
    print(won and "victory" or "defeat")
    Flow.Sleep(1.5)
    AudioManager.StopBgm()
    AudioManager.PlaySound(won and "audio/victory" or "audio/defeat")
    GlobalManager.pause = true
    View.Show("ResultView"):Set(won, hero.battleData)
end

local function levelUp(chapter)
    local data = hero.battleData
    while data.learnLevel < data.curLevel do
        data.learnLevel = data.learnLevel + 1
        GlobalManager.pause = true
        local view = View.Show("LevelUpView")
        view:Set(data.learnLevel, Skills.Offer(hero, chapter.unlock_skill, 3))
        Flow.Until(function() return view.choice end)
        GlobalManager.pause = false
        print("learned " .. view.choice.name)
        Skills.Learn(hero, view.choice.id)
    end
end

local function announceBoss(name)
    AudioManager.PlaySound("audio/alarm")
    View.Get("BattleView"):WarnOfBoss(name, true)
    Flow.Sleep(1.8)
    View.Get("BattleView"):WarnOfBoss(name, false)
end

local function fightWave(row, ids, places)
    Flow.Sleep(0.8)
    if row.boss then announceBoss(Configs.monster[ids[1]].name) end
    for i, id in ipairs(ids) do Roles.SpawnMonster(id, places[i], row.HP_coefficient) end
    Flow.Await(EventCenter.allmonsterDie)
end

local function playStage(chapter, number)
    print("stage " .. number)
    local row = Configs.stage[chapter.stage_id + number - 1]
    Stage.Destroy()
    local level = Stage.Build(chapter, row)
    GlobalManager.inBattle = true
    hero:Clear()
    hero:Init(true, true)
    for _, skill in hero.battleData.skills:Items() do Skills.AttachOrbit(hero, skill) end
    View.Get("BattleView"):SetStage(("%s  %d/%d"):format(chapter.name, number, chapter.number))

    for wave = 1, level:GetMonsterWaves() do
        fightWave(row, row["group_" .. wave], level:GetMonsterByWave(wave - 1).monsterPos)
        Coins.Collect(hero, row.exp)
        levelUp(chapter)
    end
end

local function playChapter(chapter)
    for number = 1, chapter.number - 1 do
        playStage(chapter, number)
        Flow.Await(EventCenter.intoNextStage, Stage.OpenGate)
    end
    playStage(chapter, chapter.number)
    hero:EnableInvicible(true)
    finish(true)
end

function BattleManager.Begin(chapter)
    MapManager.chapter = chapter.id
    roster = Res.Manager.LoadTemplate("map/battle")
    hero = Roles.SpawnHero(Configs.role[1])
    View.Show("BattleView", true)
    AudioManager.PlayBgm("audio/battleMusic")
    Flow.Start(function() playChapter(chapter) end)
end

function BattleManager.Leave()
    Flow.Start(nil)
    GlobalManager.pause = false
    Stage.Destroy()
    Coins.Forget()
    TweenUtil.CleanAllTween()
    roster:Destroy()
    hero.sceneObject:Destroy()
    Data.playerControl = nil
    Res.Manager.UnLoadCache()
    View.Show("LobbyView", true)
end

EventCenter.PlayerDie:Add(function()
    Flow.Start(function() finish(false) end)
end)
