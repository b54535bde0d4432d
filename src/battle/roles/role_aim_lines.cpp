/*
 * Shows where a role's attack will go before it is fired. BulletLineShow remembers the skill and
 * chooses by its attack type: a rectangle in front of the role, discs on the points stored for a
 * random attack, or lines traced from the muzzle along the bullets' paths. Lines and discs come
 * from pools and are kept in lists on the role, so that HideAimLines can give them back. Showing
 * again reuses the lines that are already out but replaces the discs.
 */
#include "battle/global_manager.h"
#include "battle/roles/role_control_base.h"
#include "core/pools/object_pool_manager.h"
#include "core/shared_state.h"
#include "core/timers/delays.h"
#include "engine/physics/physics.h"
#include "engine/render/line_renderer.h"
#include "engine/tween/tweens.h"
#include "resources/manager.h"
#include "resources/mapping_data.h"

namespace {

constexpr Color yellow{1, 1, 0, 0.5f};
constexpr Color red{1, 0, 0, 0.5f};
constexpr Color green{0, 1, 1, 0.5f};

/// `radius` tells the area's shader how much of the corners to round off: 0.5 leaves a disc.
Handle<Transform> TakeWarningArea(const Skill& skill, Vec3 scale, float radius) {
    const auto original = skill.warningEffect ? skill.warningEffect : ObjectResData::GetResByID("WarningArea");
    const Handle<Transform> area = ObjectPoolManager::GetObject(original, true)->transform();
    area->SetLocalScale(scale);
    // Set at every taking, because a pooled area may still carry the radius of its last use.
    area->GetChild(0)->sceneObject()->Get<Renderer>()->propertyBlock().SetFloat("_Radius", radius);
    return area;
}

// Writes the same two ends to the line renderers found under the line's object, so layered parts
// stay together. The ends are in the line's own space.
void SetEnds(const LineRenderer& line, Vec3 from, Vec3 to) {
    for (const Handle<LineRenderer> part : line.sceneObject()->GetAllInChildren<LineRenderer>())
        part->positions = {from, to};
}

}  // namespace

void RoleControlBase::BulletLineShow(bool show, BattleDataRef data, Handle<Transform> parent, SkillRef skill) {
    // Remembered even when hiding, and a call without a skill goes on with the last one given.
    if (skill) lastSkill = skill;
    bulletLineShow = show;
    if (!show) return HideAimLines();
    if (!lastSkill) return;
    if (!data) data = battleData;

    if (lastSkill->attackType == eAttackType::RectArea) {
        const SkillRectModel& rect = *lastSkill->rect;
        const Handle<Transform> area = TakeWarningArea(*lastSkill, {rect.width, 1, rect.height}, 1);
        // Nothing returns this one, so the lifetime that its template carries is started.
        if (const auto lifetime = area->sceneObject()->Get<DelayDestorySelf>()) lifetime->SetEnabled(true);
        area->SetForward(GetForward());
        // The area is placed by its centre, so it is pushed forward by half its length: a height
        // of 6 puts the centre 3 units ahead and the near edge at the role.
        area->SetPosition(GetPos() + GetForward() * (area->localScale().z / 2));
    } else if (lastSkill->attackType == eAttackType::RandomArea || lastSkill->attackType == eAttackType::RandomBoom) {
        ShowWarningAreas(*data);
    } else if (!lastSkill->attr->bulletWaves->Empty()) {
        ShowAimLines(*data, parent);
    }
}

void RoleControlBase::HideAimLines() {
    for (std::vector<AimLine>* lines : {&lineRenderer, &splitLineRenderer}) {
        // The list is emptied before its lines are returned, so the role keeps no handle to a line
        // that the pool may hand to another.
        for (const auto& [line, poolName] : std::exchange(*lines, {})) {
            if (!line || line->doomed()) continue;
            // The colour tween must end first, or it would go on recolouring the line after its
            // return to the pool.
            Tweens::Kill(Handle<Tracked>(line));
            line->positions.clear();
            Res::Manager::PushTemplateToPool(poolName, line->sceneObject());
        }
    }
    for (const Handle<SceneObject> area : std::exchange(shapeAreaList, {})) ObjectPoolManager::CollectObject(area);
}

void RoleControlBase::ShowWarningAreas(const DataStruct::BattleData& data) {
    // A role that turns shows its warning again, which must not pile the areas up.
    for (const Handle<SceneObject> area : std::exchange(shapeAreaList, {})) ObjectPoolManager::CollectObject(area);

    const SkillRef skill = lastSkill;
    const float radius =
        skill->attackType == eAttackType::RandomArea ? skill->random->radius : skill->randomBomb->radius;
    // Shows the points of every stored wave at once. They are the same points that the attack
    // reads later, so the discs match the impacts.
    for (const auto& [wave, points] : std::vector(data.randomVecsWaves->entries())) {
        for (const Vec3 point : *points) {
            // The scale is a diameter: a radius of 3 gives an area of 6 by 6.
            const Handle<Transform> area = TakeWarningArea(*skill, {2 * radius, 1, 2 * radius}, 0.5f);
            area->SetPosition(point);
            shapeAreaList.push_back(area->sceneObject());
        }
    }
}

void RoleControlBase::ShowAimLines(const DataStruct::BattleData& data, Handle<Transform> parent) {
    // Without a given parent the lines hang on an empty child of the role, made once and kept.
    if (!parent && !muzzleCopy) muzzleCopy = SceneObject::New("MuzzleCopy", transform())->transform();
    const Handle<Transform> carrier = parent ? parent : muzzleCopy;

    // Each angle has one line for its first stretch, and the stretches after a bounce share a
    // second list with a running index. Three angles with one bounce each use three lines and
    // three pieces.
    const std::vector<int> angles = AimAngles();
    size_t pieces = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const Handle<LineRenderer> line = AimLineAt(lineRenderer, i, carrier);
        line->sceneObject()->SetActive(true);
        const std::vector<Vec3> points = TraceAim(data, angles[i], angles.size() > 1);
        for (size_t k = 0; k + 1 < points.size(); ++k) {
            const Handle<LineRenderer> piece = k == 0 ? line : AimLineAt(splitLineRenderer, pieces++, carrier);
            const Transform& frame = *piece->transform();
            // The lines don't use world space, so the traced points are converted through the
            // frame of the piece that draws them.
            SetEnds(*piece, frame.InverseTransformPoint(points[k]), frame.InverseTransformPoint(points[k + 1]));
        }
    }
}

// The hero gets a single line straight ahead. An enemy gets each distinct angle over all waves of
// the skill, so an angle that several waves repeat is drawn once.
std::vector<int> RoleControlBase::AimAngles() const {
    if (!isEnemy()) return {0};
    std::vector<int> angles;
    for (const int delay : lastSkill->attr->bulletWaves->items) {
        for (const auto& [angle, count] : lastSkill->attr->bulletWaveDic->At(delay)->dic->entries()) {
            if (std::ranges::find(angles, angle) == angles.end()) angles.push_back(angle);
        }
    }
    return angles;
}

std::vector<Vec3> RoleControlBase::TraceAim(const DataStruct::BattleData& data, int angle, bool isFan) const {
    constexpr float kReach = 1000;
    const Layers& layers = Service<Layers>();
    const bool thrown = data.bulletLayer == layers.myBulletThrow || data.bulletLayer == layers.otherBulletThrow;
    // Shots that pass over or through blocks are traced without the Block layer, so that their
    // line runs on to the wall.
    const bool passesBlocks = thrown || lastSkill->ignoreBlock || data.ignoreBlock;
    const LayerMask mask = LayerMask::Of(layers.wall, passesBlocks ? -1 : layers.Block);

    std::vector<Vec3> points = {Muzzle()->position()};
    // A muzzle close to the ground is traced from a height of 1.5 instead.
    if (points[0].y < 0.5f) points[0].y = 1.5f;
    Vec3 direction = Normalized(AngleAxis(static_cast<float>(angle), kUp) * GetForward());
    // The ray starts one unit behind the muzzle, because a ray misses a collider that it starts
    // in, as when the gun's tip is inside a wall. The drawn line still starts at the muzzle.
    Vec3 start = points[0] - direction;
    // Runs once more than the number of bounces: a reflect of 2 allows three hits and so up to
    // four points.
    for (int bounces = isEnemy() ? CheckedBurst(lastSkill->attr->reflect, "bounces") : 0; bounces >= 0; --bounces) {
        const std::optional<RaycastHit> hit = Physics::Raycast(start, direction, kReach, mask);
        if (!hit) break;
        // Stops 0.1 short of the surface, so that the next ray starts in front of the wall and not
        // in it.
        const Vec3 point = hit->point - direction * 0.1f;
        // In a fan, a last stretch shorter than one unit is left out.
        if (bounces == 0 && isFan && SqrMagnitude(point - start) < 1) break;
        points.push_back(start = point);
        direction = Reflect(direction, hit->normal);
    }
    return points;
}

// The index may be at most the size of the list, because a new line is appended. A reused line
// keeps the width, colours and tween it was made with until HideAimLines empties the list.
Handle<LineRenderer> RoleControlBase::AimLineAt(std::vector<AimLine>& lines, size_t index, Handle<Transform> carrier) {
    if (index < lines.size()) return lines[index].line;

    const SkillRef skill = lastSkill;
    const std::string poolName = "effect/battle/" + (skill->warningEffect ? skill->warningEffect->name : "LineRender");
    const Handle<LineRenderer> line =
        Res::Manager::LoadTemplateFromPool(poolName, carrier->sceneObject())->Get<LineRenderer>();
    line->startWidth = line->endWidth = skill->lineWidth;
    line->startColor = line->endColor = isEnemy() ? yellow : green;
    line->useWorldSpace = false;
    line->transform()->SetRotation({});
    if (isEnemy()) {
        // An enemy's line fades from yellow to red over showLineTime milliseconds, as a countdown
        // to the shot.
        Tweens::Of(
            line, [] { return yellow; }, [line](Color color) { line->startColor = line->endColor = color; }, red,
            FromMilliseconds(static_cast<float>(skill->showLineTime)));
    }
    // The pool's name is stored with the line, since lastSkill may be another by the time the line
    // is returned.
    lines.push_back({line, poolName});
    return line;
}
