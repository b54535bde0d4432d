#pragma once

#include <string>

#include "engine/behavior/shared.h"

class BehaviorTree;

enum class TaskStatus { Inactive, Failure, Success, Running };
constexpr auto EnumNames(TaskStatus) { return NumberedNames("Inactive", "Failure", "Success", "Running"); }

/// When a composite's conditions are tested again: while it runs, while a later branch beside it runs, or both.
enum class AbortType { None, Self, LowerPriority, Both };
constexpr auto EnumNames(AbortType) { return NumberedNames("None", "Self", "LowerPriority", "Both"); }

/// A node of a behaviour tree. An error in a hook is logged and fails the task. Any hook may stop,
/// pause, interrupt, replace or destroy its own tree.
class Task : public Counted {
public:
    static void Describe(Description<Task>& d) { d.Field("name", &Task::name); }

    /// Once, when the tree is first started; after an error, again at each entry until it succeeds.
    virtual void OnAwake() {}
    /// At each entry.
    virtual void OnStart() {}
    /// At most once a tick while the task runs, and once more when a conditional abort tests it.
    virtual TaskStatus OnUpdate() { return TaskStatus::Success; }
    virtual void OnLateUpdate() {}
    virtual void OnFixedUpdate() {}
    /// After each frame's late updates while the task runs, for shapes that show what it is about.
    virtual void OnDrawGizmos() {}
    /// At each exit, however it comes about.
    virtual void OnEnd() {}
    virtual void OnPause(bool /*paused*/) {}
    /// This condition has changed and aborted a branch.
    virtual void OnConditionalAbort() {}
    virtual void OnBehaviorRestart() {}
    virtual void OnBehaviorComplete() {}
    /// The object goes on with another tree, or with none.
    virtual void OnUnload() {}
    /// Puts the fields back to what a designer starts from.
    virtual void OnReset() {}

    // The contacts of the tree's object, for the tasks that are running.
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Handle<Collider>) {}
    virtual void OnTriggerExit(Handle<Collider>) {}
    virtual void OnControllerColliderHit(const Collision&) {}

    /// Set before `OnAwake`.
    Handle<BehaviorTree> owner;
    Handle<SceneObject> sceneObject;
    Handle<Transform> transform;
    /// For messages, and for other tasks of the tree to refer to.
    std::string name;
};

class ActionTask : public Task {};
class ConditionalTask : public Task {};

/// A task that steers its children. One that has run no child ends with Failure.
class ParentTask : public Task {
public:
    int childCount() const { return childCount_; }

    virtual int MaxChildren() const { return INT32_MAX; }
    /// All children are then started in one tick, and `OverrideStatus(Running)` is asked after each tick.
    virtual bool CanRunParallelChildren() const { return false; }
    /// Asked before each run of a child; false ends the parent.
    virtual bool CanExecute() { return true; }
    virtual int CurrentChildIndex() { return 0; }
    virtual void OnChildStarted(int /*index*/) {}
    virtual void OnChildExecuted(int /*index*/, TaskStatus /*status*/) {}
    virtual TaskStatus Decorate(TaskStatus status) { return status; }
    /// The parent's status, from that of the last child.
    virtual TaskStatus OverrideStatus(TaskStatus status) { return status; }
    /// The parent's status when its branch is stopped from outside.
    virtual TaskStatus InterruptedStatus() { return TaskStatus::Failure; }
    /// While true, `OnUpdate` runs in each later tick of a running child, and Failure stops the branch.
    virtual bool CanReevaluate() { return false; }
    /// The running branch has been stopped, and the parent goes on from this child.
    virtual void OnAbortToChild(int /*index*/) {}

private:
    friend class TreeBuilder;

    int childCount_ = 0;
};

class DecoratorTask : public ParentTask {
public:
    int MaxChildren() const override { return 1; }
};

class CompositeTask : public ParentTask {
public:
    static void Describe(Description<CompositeTask>& d) {
        d.Base<Task>().Field("abortType", &CompositeTask::abortType);
    }

    AbortType abortType = AbortType::None;
};

/// The base of the records that say how an editor is to show a task's field.
struct FieldDrawerAttribute {};

/// A field that refers to another task of the same tree, which a file gives by its name.
template <class T>
struct TaskLink {
    Ref<T> task;
};

namespace detail {

Ref<Task> LinkedTask(const Source& source, const Kind& kind);

}  // namespace detail

template <class T>
struct Codec<TaskLink<T>> {
    static void Load(TaskLink<T>& link, const Source& source) {
        link.task = detail::LinkedTask(source, KindOf<T>()).template As<T>();
    }
};
