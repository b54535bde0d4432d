-- Builds a stage from its level record: the map, its light, blocks and traps, and the path finders' grids.
local Stage = {}

local WIDTH, DEPTH = 11, 17
local TRAP_DAMAGE = 12

local function place(chapter, record)
    local template = RoadBlockPool.Instance:GetRoadBlockByChapter(chapter.id):GetRoadBlock(record.roadBlockID)
    local object = SceneObject.Instantiate(template, MapManager.stageObj.transform)
    object.transform.position = record.pos
    return object
end

local function onTrap(_, collider)
    local hero = collider:Get("PlayerControl")
    if hero then CoreBattleManager.Hurt(nil, hero, TRAP_DAMAGE) end
end

local function setLight(chapter, timeOfDay)
    local preset = SceneData.Instance:Get(chapter.id, timeOfDay)
    local light = SceneObject.Find("MainLight"):Get("Light")
    light.color, light.intensity = preset.lightColor, preset.lightIntensity
    light.transform.forward = preset.lightForword
end

--- `level` is the stage's record in mapObj/levelData.
function Stage.Build(chapter, row, level)
    local map = SceneObject.Instantiate(MapData.Instance:GetMap(tonumber(chapter.res), level.mapSize))
    map.name = "map"
    MapManager.stageObj, MapManager.mapSizeX, MapManager.mapSizeY = map, WIDTH, DEPTH
    MapManager.UpdateBB(map.name)
    setLight(chapter, row.type)

    local blocked = {}
    for _, record in ipairs(level:GetRoadBlockData()) do
        place(chapter, record)
        blocked[#blocked + 1], blocked[#blocked + 2] = record.pos.x, record.pos.z
    end
    for _, record in ipairs(level:GetRoadTrapData()) do
        place(chapter, record):Get("TrapTriggerObject"):AddTriggerEnterListener(Stage, onTrap)
    end
    AStarManager.Instance:IniteAStarMapData(WIDTH, DEPTH, blocked, 1)
    FindPathMgr.Instance:SetMapSize(WIDTH, DEPTH, Vec3(-WIDTH / 2, 0, -DEPTH / 2))
end

function Stage.OpenGate()
    local map = MapManager.stageObj.transform
    map:Find("bars").sceneObject.active = false
    map:Find("gateopen").sceneObject.active = true
    AudioManager.PlaySound("audio/gate")
end

--- The monsters and the coins are the map's children, and go with it.
function Stage.Destroy()
    GlobalManager.inBattle = false
    GlobalManager.BehaviorTreeClear()
    if not Exists(MapManager.stageObj) then return end
    MapManager.stageObj.active = false
    MapManager.stageObj:Destroy()
end

return Stage
