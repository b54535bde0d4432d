-- A chapter, from the hero's arrival to victory or defeat.
local Coins = require("battle/coins")
local Flow = require("flow")
local Roles = require("battle/roles")
local Skills = require("battle/skills")
local Stage = require("battle/stage")
local Tables = require("battle/tables")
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
        local offer = Skills.Offer(hero, chapter, 3)
        if #offer == 0 then return end
        GlobalManager.pause = true
        local view = View.Show("LevelUpView")
        view:Set(data.learnLevel, offer)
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

local function fightWave(stage, wave)
    Flow.Sleep(0.8)
    local first = stage.row.boss and Tables.Monster(wave.ids[1], Tables.Place("stage", stage.id, wave.column, 1))
    if first then announceBoss(first.name) end
    local spawned = 0
    for i, id in ipairs(wave.ids) do
        local place = Tables.Place("stage", stage.id, wave.column, i)
        if Roles.SpawnMonster(id, wave.places[i], stage.row.HP_coefficient, place) then spawned = spawned + 1 end
    end
    if spawned > 0 then Flow.Await(EventCenter.allmonsterDie) end
end

local function playStage(chapter, number, stage)
    print("stage " .. number)
    Stage.Destroy()
    Stage.Build(chapter, stage.row, stage.level)
    GlobalManager.inBattle = true
    hero:Clear()
    hero:Init(true, true)
    for _, skill in hero.battleData.skills:Items() do Skills.AttachOrbit(hero, skill) end
    View.Get("BattleView"):SetStage(("%s  %d/%d"):format(chapter.name, number, chapter.number))

    for _, wave in ipairs(stage.waves) do
        fightWave(stage, wave)
        Coins.Collect(hero, stage.row.exp)
        levelUp(chapter)
    end
end

local function playChapter(chapter)
    local stages = {}
    for number = 1, chapter.number do
        local stage = Tables.Stage(chapter, number)
        if stage then stages[#stages + 1] = { number = number, stage = stage } end
    end
    for i, entry in ipairs(stages) do
        playStage(chapter, entry.number, entry.stage)
        if i < #stages then Flow.Await(EventCenter.intoNextStage, Stage.OpenGate) end
    end
    hero:EnableInvicible(true)
    finish(true)
end

function BattleManager.Begin(chapter)
    if not Tables.Battle(chapter) then return end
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
