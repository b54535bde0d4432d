-- The rules of a hit. The program finds what is hit and calls these by name; only they change hit points.
local Effects = require("battle/effects")
local Roles = require("battle/roles")
local Skills = require("battle/skills")
local View = require("view")

CoreBattleManager = {}
LuaSkillManager = {}

local function chance(percent) return Util.GetRandom(0, 100) < percent end

local function applyBuff(caster, victim, skill, event, bullet)
    local buff = event.buffModel
    local damage = math.floor(caster.battleData.attack * buff.strength)
    if buff.buffType == eBuffType.AttackRecoverHP then
        LuaSkillManager.AddHp(caster, caster, buff.benefits)
        caster:AttachEventBuff(caster, skill, event, 0, bullet)
    elseif buff.rangeType == eRangeType.RangeEnemy then
        local other = MonsterManager.instance:GetNeastEnemy(victim, buff.range)
        if not other then return end
        Effects.Lightning(victim, other)
        other:AttachEventBuff(caster, skill, event, damage, bullet)
    else
        victim:AttachEventBuff(caster, skill, event, damage, bullet)
    end
end

--- The hero lobs the skill at a random enemy; a monster fires it at the hero as its own attacks do, and one that is
--- dying may still fire.
local function fire(caster, skill)
    if caster.isPlayer then return caster:AttackRandomTarget(skill) end
    local hero = Data.playerControl
    if not Exists(hero) then return end
    if caster.isDie then caster.canDeadAttack = true end
    caster:CreateBullteViaAttackType(hero, caster.battleData, caster:GetForward(), skill)
end

--- Runs `body`, then `after` even when `body` fails; the failure is raised again once `after` is done.
local function finally(body, after)
    local ok, failure = xpcall(body, debug.traceback)
    after()
    if not ok then error(failure, 0) end
end

local function execute(skill, victim, bullet)
    local caster = skill.caster.role
    if skill.attackType ~= eAttackType.None then return fire(caster, skill) end
    for i, event in skill.excuteEventList:Items() do
        if event.type == Skills.Event.Buff then
            applyBuff(caster, victim, skill, event, bullet)
        elseif event.type == Skills.Event.Clone then
            local place = ("monsterskill %d, excuteEventList entry %d, cloneModel.cloneID"):format(skill.id, i)
            Roles.SpawnMonster(event.cloneModel.cloneID, caster:GetXZPos() + Vec3(i - 1.5, 0, 0), 100, place)
        end
    end
end

--- Tries the skills of the attacker, or of the victim when there is no attacker.
function LuaSkillManager.TryTriggerSkill(trigger, victim, attacker, _, bullet)
    for _, skill in (attacker or victim).battleData.skills:Items() do
        if skill.triggerCon == trigger and chance(skill.triggerSeed) then execute(skill, victim, bullet) end
    end
end

function LuaSkillManager.ProcessExcuteSkill(skill) execute(skill, skill.caster.role) end

--- No skill of this game lasts for as long as the hero stands.
function LuaSkillManager.ResetStandSkills() end

--- A role that this leaves without hit points dies at once, before anything shows it, so that no mistake in what
--- follows can leave it walking at 0.
function LuaSkillManager.AddHp(caster, role, amount, _, isCritical)
    local data = role.battleData
    if role.isDie then return end
    data.curHp = math.max(0, math.min(data.curHp + amount, data.maxHp))
    CoreBattleManager.CheckRoleDie(Exists(caster) and caster or nil, role)
    local style = amount > 0 and "heal" or role.isPlayer and "hurt" or isCritical and "critical" or "damage"
    FloatDamage.instance:Show(style, Exists(caster) and caster or nil, role, ("%+d"):format(amount), isCritical or false)
    if role.isPlayer then EventCenter.updateBattleUI() end
    if role.isPlayer and amount < 0 then EventCenter.playerInjured() end
    if role.isBoss then View.Get("BattleView"):SetBossHealth(data.curHp / data.maxHp) end
end

--- The death skills act while the role is still in the roster, so that the stage waits for the clones that they bring;
--- whatever fails in them, the death is finished.
function CoreBattleManager.CheckRoleDie(attacker, victim, skill, bullet)
    if not victim.isDie or victim.hasDead then return end
    finally(function() LuaSkillManager.TryTriggerSkill(Skills.Trigger.Death, victim) end, function()
        victim:Die(attacker, skill, bullet)
        if not victim.isPlayer then Effects.Death(victim) end
    end)
end

function CoreBattleManager.Hurt(attacker, victim, damage, isCritical, skill, bullet)
    if victim.isDie or victim.battleData.Invincible then return end
    if victim.isPlayer then
        if not victim:RevDamage() then return end
        victim.lastHitTime = Time.now
    end
    AudioManager.PlaySound(victim.isPlayer and "audio/hurt" or "audio/hit")
    LuaSkillManager.AddHp(attacker, victim, -damage, false, isCritical)
    victim:ShowBlood(damage, bullet)
    if attacker then LuaSkillManager.TryTriggerSkill(Skills.Trigger.Hit, victim, attacker, skill, bullet) end
end

--- A touch has neither a skill nor a bullet.
function CoreBattleManager.OnHit(attacker, victim, skill, bullet)
    local data = attacker.battleData
    local event = skill and skill:FindExcuteEvent(Skills.Event.Damage)
    local percent = event and event.damageModel.damage or 100
    local isCritical = chance(data.crit)
    if isCritical then percent = percent * data.critDamage / 100 end
    CoreBattleManager.Hurt(attacker, victim, math.floor(data.attack * percent / 100), isCritical, skill, bullet)
end
