local Effects = {}

function Effects.Play(name, position)
    local effect = ObjectPoolManager.GetObject(name, true)
    effect.transform.position = position
    ObjectPoolManager.DelayCollectObject(effect, 1)
end

function Effects.Lightning(from, to)
    local bolt = ScriptPoolManager.GenLightningScript()
    bolt.yOffset = 1
    bolt:Init(to:GetXZPos(), from:GetXZPos())
end

function Effects.Death(monster)
    monster:SetDie(true)
    monster:SetVisible(false, true)
    Util.BrokenMesh(monster.transform:Find("model").sceneObject, monster:GetPos(), 5, monster.isBoss and 24 or 7)
    AudioManager.PlaySound("audio/burst")
end

return Effects
