-- What the records of roleskill.json and monsterskill.json mean. The program only carries their events.
local Tables = require("battle/tables")

local Skills = {
    Event = { Damage = 1, Stats = 2, Bullets = 3, Buff = 4, Heal = 5, Clone = 6 },
    -- The program raises Attack and Standing; the rules raise the others.
    Trigger = { None = 0, Attack = 1, Hit = 2, Death = 3, Standing = 10 },
}

local ATTACH_ORBIT = {
    [eAttackType.Surround] = "attachSurroundBullet",
    [eAttackType.SurroundDefense] = "attachSurroundDefense",
    [eAttackType.SurroundLightsaber] = "attachSurroundLightsaber",
}

local function addBullets(weapon, pattern)
    local waves = weapon.attr.bulletWaveDic
    for wave = 0, pattern.bulletWaves - 1 do
        local delay = wave * pattern.intervalTime
        waves[delay] = waves[delay] or BulletInfo.New()
        for i = 0, pattern.dirNum - 1 do
            waves[delay].dic[pattern.startAngle + i * pattern.offsetAngle] = pattern.bulletNum
        end
    end
    weapon.attr:SortBulletWave()
end

local function addStats(role, bonus)
    local data = role.battleData
    data.orgAttack = data.orgAttack + bonus.attack
    data.maxHp = data.maxHp + bonus.HpUp
    data.fireRate = data.fireRate + bonus.fireRate
    data.moveSpeed = data.moveSpeed + bonus.moveSpeed
end

local function addBonus(data, bonus)
    data.attackTimes = data.attackTimes + bonus.attackTimes
    data.reflect = data.reflect + bonus.reflect
    data.catapult = data.catapult + bonus.catapult
    data.pierce = data.pierce or bonus.pierce
end

local function bulletLayer(role, skill)
    local thrown = skill.attackType == eAttackType.Parabola or skill.attackType == eAttackType.RandomArea
    if role.isPlayer then return thrown and Layers.myBulletThrow or Layers.myBullet end
    return thrown and Layers.otherBulletThrow or Layers.otherBullet
end

--- Orbit weapons end with the stage, so each stage attaches them again.
function Skills.AttachOrbit(role, skill)
    local attach = ATTACH_ORBIT[skill.attackType]
    if not attach then return end
    role.battleData.surroundSkills:Add(skill)
    role[attach](role, role.battleData)
end

--- `place` tells where the id was read. False when there is no such skill.
function Skills.Learn(role, id, place)
    local data = role.battleData
    -- A role's copy comes with its attributes reset, so the bonus is read from the table's own record.
    local skill = Tables.Skill(id, place or ("skill " .. tostring(id)))
    if not skill then return false end
    if skill.icon then addBonus(data, SkillManager.GetPlayerSkill(skill.icon.name).attr) end
    skill.caster = { role = role }
    skill.attr.bulletSpeed = skill.bulletSpeed
    skill.attr.bulletLayer = bulletLayer(role, skill)
    data:AddSkill(skill)

    local isWeapon = skill.attackType ~= eAttackType.None and not ATTACH_ORBIT[skill.attackType]
    if isWeapon and skill.triggerCon == Skills.Trigger.None then
        data.mainSkills:Add(skill)
        data:SwitchToFirstSkill()
    end
    for _, event in skill.initEventList:Items() do
        if event.type == Skills.Event.Bullets then
            addBullets(isWeapon and skill or data.curSkill, event.bulletAttr)
        elseif event.type == Skills.Event.Stats then
            addStats(role, event.roleAttr)
        elseif event.type == Skills.Event.Heal then
            LuaSkillManager.AddHp(role, role, math.floor(data.maxHp * event.hpRecover))
        end
    end
    Skills.AttachOrbit(role, skill)
    return true
end

--- Up to `count` of the chapter's powers that the hero may still learn, at random.
function Skills.Offer(hero, chapter, count)
    local open, offer = {}, {}
    for i, id in ipairs(chapter.unlock_skill) do
        local skill = Tables.Skill(id, Tables.Place("chapter", chapter.id, "unlock_skill", i))
        if skill and hero:GetSkillCount(id) < skill.overlayCount then open[#open + 1] = skill end
    end
    while #offer < count and #open > 0 do
        offer[#offer + 1] = table.remove(open, Util.GetRandom(0, #open) + 1)
    end
    return offer
end

return Skills
