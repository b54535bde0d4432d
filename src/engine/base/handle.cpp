#include "engine/base/handle.h"

Tracked::Tracked() {
    HandleTable& table = Service<HandleTable>();
    if (table.free_.empty()) {
        id_.index = static_cast<uint32_t>(table.slots_.size());
        table.slots_.emplace_back();
    } else {
        id_.index = table.free_.back();
        table.free_.pop_back();
    }
    if (++table.lastGeneration_ == 0) ++table.lastGeneration_;
    id_.generation = table.lastGeneration_;
    table.slots_[id_.index] = {this, id_.generation};
}

Tracked::~Tracked() {
    HandleTable& table = Service<HandleTable>();
    table.slots_[id_.index] = {};
    table.free_.push_back(id_.index);
}
