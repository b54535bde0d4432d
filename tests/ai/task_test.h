#pragma once

#include "engine/animation/animator.h"
#include "engine/base/text.h"
#include "engine/behavior/behavior_tree.h"
#include "engine/physics/collider.h"
#include "support/arena_test.h"

using enum TaskStatus;

/// One enemy with a tree, in a battle. The hero stands at the origin, and the contact distance is 1.
/// JSON is written with single quotes.
class TaskTest : public ArenaTest, private Resolver {
protected:
    TaskTest() { hero->colliderRadius = 0.5f; }

    static std::string Task(const std::string& kind, const std::string& fields = "") {
        return fmt::format("{{'kind': '{}'{}{}}}", kind, fields.empty() ? "" : ", ", fields);
    }
    static std::string Parent(const std::string& kind, const std::vector<std::string>& children,
                              const std::string& fields = "") {
        std::string list;
        for (const std::string& child : children) list += (list.empty() ? "" : ", ") + child;
        return Task(kind, fmt::format("{}{}'children': [{}]", fields, fields.empty() ? "" : ", ", list));
    }

    /// It has the variables "flag", "number", "point", "target" and "object"; any template's name gives an effect.
    Ref<TreeAsset> TreeOf(const std::string& root) {
        const std::string text =
            "{'variables': {'flag': {'kind': 'SharedBool'}, 'number': {'kind': 'SharedFloat'},"
            "'point': {'kind': 'SharedVector3'}, 'target': {'kind': 'SharedTransform'},"
            "'object': {'kind': 'SharedSceneObject'}}, 'root': " +
            root + "}";
        return Read<Ref<TreeAsset>>(Source(Json::Parse(ReplaceAll(text, "'", "\"")), "tree.json", *this));
    }

    /// A new enemy, whose object faces +z, in place of the last. Its tree ticks first in the next step.
    void Start(const std::string& root, Vec3 place = {0, 0, -8}, const EnemyRecipe& recipe = {}) {
        if (enemy) enemy->sceneObject()->Destroy();
        Step();
        enemy = AddEnemy(place, recipe);
        body = enemy->transform();
        tree = enemy->sceneObject()->Add<BehaviorTree>();
        tree->pauseWhenDisabled = true;
        tree->SetExternalBehavior(TreeOf(root));
        peak = 0;
    }

    /// Steps until the tree ends, and gives the seconds that took.
    double Finish(double limit = 20) {
        int frames = 0;
        for (; tree->isRunning() && frames * kFrame < limit; ++frames) {
            Step();
            peak = std::max(peak, body->position().y);
        }
        return frames * kFrame;
    }

    /// The status after one tick.
    TaskStatus Tick() {
        Step();
        return tree->status();
    }

    /// Runs the tree again, with its tasks as they are.
    double Again() {
        tree->EnableBehavior();
        return Finish();
    }

    template <class Variable>
    typename Variable::Type& Value(const std::string& name) {
        return tree->variables().Find<Variable>(name)->value;
    }

    int EffectCount() const {
        return static_cast<int>(std::ranges::count(body->childList(), "effect", &Transform::name));
    }

    Enemy enemy;
    Handle<Transform> body;
    Handle<BehaviorTree> tree;
    /// The greatest height that `Finish` has seen.
    float peak = 0;

private:
    Tracked& FindObject(std::string_view) override { return *effect_; }

    Handle<SceneObject> effect_ = Template(R"({"name": "effect"})");
};
