/*
 * Executes the nodes of a behaviour tree, tick by tick. Tick first tests the watched conditions,
 * which may send a composite back to an earlier branch, and then runs the root; Run calls a leaf
 * directly or steers a parent through its children. Finish is the one way for a node to end, and
 * it stops the children first. Task code is called almost everywhere and may stop or halt the
 * tree, so `running`, `awaited` and `halted` are read again after such calls.
 */
#include "engine/behavior/running_tree.h"

#include "engine/base/log.h"
#include "engine/behavior/behavior_tree.h"

using enum TaskStatus;

void RunningTree::Attach(BehaviorTree& owner) {
    owner_ = &owner;
    for (const Node& node : nodes_) {
        node.task->owner = &owner;
        node.task->sceneObject = owner.sceneObject();
        node.task->transform = owner.transform();
    }
}

void RunningTree::Awake() {
    for (Node& node : nodes_) {
        // A task whose OnAwake throws stays unawake, and Enter tries it again.
        if (!node.awake) node.awake = Try(node, [&] { node.task->OnAwake(); });
    }
}

TaskStatus RunningTree::Tick() {
    // Counting starts at 1, so a node that has never run, with `lastTick` 0, is not taken for one
    // that ran in this tick.
    ++tick_;
    Node& root = nodes_.front();
    // Before the run, so that a branch chosen by an abort starts in the same tick.
    if (root.running) TestWatches();
    if (halted) return Running;
    if (!std::exchange(root.awaited, true)) Enter(root);
    const TaskStatus status = Run(root);
    // Stop() clears the flag, so here it tells a stopped tree from a finished one.
    if (!root.awaited) return Inactive;
    root.awaited = status == Running;
    return status;
}

void RunningTree::Stop() {
    nodes_.front().awaited = false;
    Finish(nodes_.front(), Failure);
}

void RunningTree::Interrupt(const Task& task) {
    for (Node& node : nodes_) {
        if (node.task == &task && node.running) InterruptNode(node);
    }
}

void RunningTree::InterruptNode(Node& node) {
    TaskStatus status = Failure;
    // If the parent throws, the status stays Failure.
    if (node.steering) Try(node, [&] { status = node.steering->InterruptedStatus(); });
    Finish(node, status);
}

void RunningTree::Enter(Node& node) {
    node.running = true;
    node.currentChild = -1;
    node.childStatus = Inactive;
    if (!watches_.empty()) {
        // Clears the whole subtree, which is the range up to `end`, so that no watch compares with
        // a result from an earlier entry.
        for (Node* below = &node; below != nodes_.data() + node.end; ++below) below->result = Inactive;
    }
    if (logTaskChanges) Log::Info("{} starts", Label(node));
    if (!node.awake) node.awake = Try(node, [&] { node.task->OnAwake(); });
    // A task whose OnStart throws still gets OnEnd, because it is awake; one that could not wake
    // gets neither.
    if (!node.awake || !Try(node, [&] { node.task->OnStart(); })) Finish(node, Failure);
}

TaskStatus RunningTree::Run(Node& node) {
    node.lastTick = tick_;
    // It may have been interrupted since the last tick, or be stopped by any call from here on.
    if (!node.running) return node.result;
    // Stands if the task throws, so an error counts as failure.
    TaskStatus status = Failure;
    Try(node, [&] {
        if (!node.steering) {
            status = node.task->OnUpdate();
        } else {
            status = node.steering->CanRunParallelChildren() ? SteerInParallel(node) : Steer(node);
        }
    });
    // Anything but Success ends as Failure. If the node was stopped during the call, Finish does
    // nothing and the result recorded then is returned.
    if (status != Running) Finish(node, status == Success ? Success : Failure);
    return node.running ? Running : node.result;
}

TaskStatus RunningTree::Steer(Node& node) {
    ParentTask& task = *node.steering;
    // A parent that can be re-evaluated may give up while its child is still under way.
    if (node.currentChild >= 0 && task.CanReevaluate() && task.OnUpdate() == Failure) InterruptNode(node);
    while (node.running) {
        if (node.currentChild < 0) {
            if (!task.CanExecute())
                return task.OverrideStatus(node.childStatus == Inactive ? Failure : node.childStatus);
            // A repeating parent stops here: its child has already run in this tick, so the parent
            // answers Running and starts it again in the next.
            if (!StartChild(node)) break;
        }
        if (!RunChild(node, nodes_[node.children[node.currentChild]])) break;
        node.currentChild = -1;
    }
    return Running;
}

TaskStatus RunningTree::SteerInParallel(Node& node) {
    if (node.children.empty()) return Failure;
    // Children from earlier ticks go first; those the parent wants now are started below and run
    // at once.
    for (const int child : node.children) {
        if (nodes_[child].awaited && !halted) RunChild(node, nodes_[child]);
    }
    while (node.running && node.steering->CanExecute()) {
        Node* child = StartChild(node);
        if (!child) return Running;
        RunChild(node, *child);
    }
    // Asks the parent whether it is done although children may still run; if so, Finish stops
    // them.
    return node.running ? node.steering->OverrideStatus(Running) : Running;
}

RunningTree::Node* RunningTree::StartChild(Node& node) {
    if (halted || !node.running || owner_->doomed()) return nullptr;
    const int index = node.steering->CurrentChildIndex();
    Node& child = nodes_[node.children[CheckedIndex(index, node.children.size())]];
    if (child.lastTick == tick_) return nullptr;

    node.currentChild = index;
    // Set before the hook, so that if the hook stops the parent, StopChildren withdraws the child
    // and it is not entered.
    child.awaited = true;
    node.steering->OnChildStarted(index);
    if (node.running) Enter(child);
    return node.running ? &child : nullptr;
}

bool RunningTree::RunChild(Node& node, Node& child) {
    const TaskStatus status = Run(child);
    // A child that is no longer awaited was stopped from above during its own run, so the parent
    // must not hear of it.
    if (status == Running || !child.awaited) return false;
    child.awaited = false;
    node.steering->OnChildExecuted(child.indexInParent, status);
    node.childStatus = node.steering->Decorate(status);
    return true;
}

void RunningTree::Finish(Node& node, TaskStatus status) {
    // Makes a second call harmless, such as when OnEnd interrupts its own task.
    if (!std::exchange(node.running, false)) return;
    node.result = status;
    StopChildren(node);
    if (logTaskChanges) Log::Info("{} ends with {}", Label(node), NameOf(status));
    if (node.awake) Try(node, [&] { node.task->OnEnd(); });
}

void RunningTree::StopChildren(Node& node) {
    node.currentChild = -1;
    for (const int child : node.children) {
        // Inactive marks a child that was cut off, so its watch does not treat this as an outcome.
        if (std::exchange(nodes_[child].awaited, false)) Finish(nodes_[child], Inactive);
    }
}

AbortType RunningTree::AbortTypeOf(int node) const {
    // The cast is unchecked: `node` must be a composite.
    return static_cast<const CompositeTask&>(*nodes_[node].task).abortType;
}

void RunningTree::WatchIfAborting(int condition) {
    int above = nodes_[condition].parent;
    while (above >= 0 && !nodes_[above].task.As<CompositeTask>()) above = nodes_[above].parent;
    if (above >= 0 && AbortTypeOf(above) != AbortType::None) watches_.push_back({condition, above});
}

// Climbs from the condition towards the first running composite and returns the branch just below
// it. Say a condition sits in a sequence of type Both, and the selector above has moved on to a
// later child: the sequence is not running, its type lets the climb go on, and the sequence itself
// is returned. A branch that is still awaited ends the climb with null, as there is nothing to go
// back to.
RunningTree::Node* RunningTree::AbortTarget(Watch watch) {
    for (Node* branch = &nodes_[watch.condition]; branch->parent >= 0 && !branch->awaited;) {
        Node& above = nodes_[branch->parent];
        // A decorator has only the one child, so the watch passes through it.
        if (above.steering->MaxChildren() > 1) {
            const AbortType type = AbortTypeOf(branch->parent);
            const bool isOwn = branch->parent == watch.composite;
            if (above.running) return isOwn && type == AbortType::LowerPriority ? nullptr : branch;
            if (type != AbortType::LowerPriority && type != AbortType::Both) return nullptr;
        }
        branch = &above;
    }
    return nullptr;
}

void RunningTree::TestWatches() {
    for (const Watch watch : watches_) {
        Node& condition = nodes_[watch.condition];
        Node* branch = condition.result == Inactive || halted ? nullptr : AbortTarget(watch);
        // Starts as the old result, so a null branch or an OnUpdate that throws reads as no
        // change, and `branch` is set from the `continue` on.
        TaskStatus status = condition.result;
        // Calls the task and not Run, which leaves `lastTick` alone, so the condition can still be
        // entered in this tick.
        if (branch) Try(condition, [&] { status = condition.task->OnUpdate(); });
        if (status == condition.result) continue;

        Node& composite = nodes_[branch->parent];
        StopChildren(composite);
        // The branch and its later siblings forget their results; earlier siblings keep theirs,
        // and so their watches stay active.
        for (Node* later = branch; later != nodes_.data() + composite.end; ++later) later->result = Inactive;
        Try(composite, [&] { composite.steering->OnAbortToChild(branch->indexInParent); });
        Try(condition, [&] { condition.task->OnConditionalAbort(); });
    }
}

// Logs a message only when it differs from the node's last one: the errors A, A, B, A give three
// lines.
void RunningTree::Report(Node& node, const std::exception& error) const {
    if (IsQuitting(error)) return;
    // A parent may try a failing task again in every tick.
    if (std::exchange(node.lastError, error.what()) != error.what()) Log::Error("{}: {}", Label(node), error.what());
}

std::string RunningTree::Label(const Node& node) const {
    const Task& task = *node.task;
    return fmt::format("{} of \"{}\"", task.name.empty() ? TypeName(typeid(task)) : task.name,
                       owner_ ? owner_->name() : "");
}
