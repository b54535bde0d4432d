#pragma once

#include "net/tvn_utils.h"

namespace Torvane {

class MessageReaderBase : public Counted {
public:
    /// The range is good only during the call.
    virtual void process(Bytes& datas, uint32_t offset, uint32_t length) = 0;
};

/// Knows no message format: every range goes to the scripts as it is.
class MessageReaderTCP final : public MessageReaderBase {
public:
    void process(Bytes& datas, uint32_t offset, uint32_t length) override {
        CheckRange(offset, length, datas.size());
        TvnUtils::MessageReaderProcess(&datas, static_cast<int>(offset), static_cast<int>(length));
    }
};

}  // namespace Torvane
