/*
 * Reads the socket into a ring buffer once a frame and hands the new bytes on at once, through the
 * connection's filter if there is one. `_asyncReceive` starts the loop, `Poll` repeats
 * `ReceiveOnce` until the socket has nothing more or the frame's limit is reached, and `process`
 * empties the ring. Equal `_rpos` and `_wpos` mean an empty ring. Scripts run inside the hand-over
 * and may close the connection there, so sockets and filters are looked at again afterwards.
 */
#include "net/packet_receiver.h"

#include "engine/io/polling.h"
#include "engine/scene/clock.h"
#include "net/dbg.h"
#include "net/network_interface.h"

namespace Torvane {

namespace {

/// At most a megabyte, so that a flood cannot stall the game.
constexpr int kMaxReceivesPerFrame = 256;
// With the wait below, a ring that stays full counts as a loss after about five seconds: 150 ×
// 0.033 s.
constexpr int kMaxRetries = 150;
constexpr double kRetryWait = 0.033;

template <class... Args>
std::string Line(fmt::format_string<Args...> format, Args&&... args) {
    return "[Network] PacketReceiverTCP::_asyncReceive(): " + fmt::format(format, std::forward<Args>(args)...);
}

}  // namespace

PacketReceiverTCP::PacketReceiverTCP(const Ref<NetworkInterfaceBase>& networkInterface)
    : PacketReceiverBase(networkInterface) {
    _messageReader = MakeRef<MessageReaderTCP>();
}

PacketReceiverTCP::~PacketReceiverTCP() { Dbg::DEBUG_MSG("PacketReceiverTCP::~PacketReceiverTCP(), destroyed!"); }

void PacketReceiverTCP::_asyncReceive() {
    const Ref<NetworkInterfaceBase> connection = networkInterface();
    if (!connection || !connection->valid()) return Dbg::WARNING_MSG(Line("network interface invalid!"));
    // One loop per receiver; a second request while it runs does nothing.
    if (std::exchange(receiving_, true)) return;
    socket_ = connection->sock();
    _remoteEndPointStr = socket_->remoteEndPoint();
    retries_ = 0;
    // The captured reference keeps the connection alive for as long as the loop runs.
    PollEachFrame({this, [this, connection] { return Poll(*connection); }});
}

bool PacketReceiverTCP::Poll(NetworkInterfaceBase& connection) {
    Next next = Next::Continue;
    try {
        // `WaitAFrame` also leaves this loop, but keeps the poll for the next frame.
        for (int i = 0; i < kMaxReceivesPerFrame && next == Next::Continue; ++i) next = ReceiveOnce();
    } catch (const SocketError& error) {
        Dbg::ERROR_MSG(Line("receive error, disconnect from '{}'! error = '{}'", _remoteEndPointStr, error.what()));
        next = Next::EndWithLoss;
    } catch (const MalformedFrame& error) {
        Dbg::ERROR_MSG(Line("malformed frame, disconnect from '{}'! error = '{}'", _remoteEndPointStr, error.what()));
        next = Next::EndWithLoss;
    } catch (const std::exception& error) {
        // Reached by errors that are neither the socket's nor the framing's; these end the loop
        // without a loss report.
        if (!IsQuitting(error)) Log::Error(error.what());
        next = Next::End;
    }
    if (next == Next::Continue || next == Next::WaitAFrame) return true;

    // Cleared before the report, because a script that hears of the loss may start receiving
    // again.
    receiving_ = false;
    if (next == Next::EndWithLoss) connection.ReportLoss(socket_);
    return false;
}

PacketReceiverTCP::Next PacketReceiverTCP::ReceiveOnce() {
    if (socket_->closed()) {
        Dbg::DEBUG_MSG(Line("client motivated closing the RemoteEndPoint:{} connection", _remoteEndPointStr));
        return Next::End;
    }
    if (Time::RealNow() + kTimeTolerance < retryTime_) return Next::WaitAFrame;
    const int space = _free();
    if (space == 0) return WaitForSpace();

    const std::optional<size_t> count = socket_->Receive(_buffer->Range(_wpos, space));
    if (!count) return Next::WaitAFrame;
    // Zero bytes mean that the peer has ended its side, while an empty optional means that nothing
    // has arrived yet.
    if (*count == 0) {
        Dbg::WARNING_MSG(Line("receive 0 bytes, disconnect from '{}'!", _remoteEndPointStr));
        return Next::EndWithLoss;
    }
    _wpos += static_cast<int>(*count);
    process();
    retries_ = 0;
    return Next::Continue;
}

PacketReceiverTCP::Next PacketReceiverTCP::WaitForSpace() {
    if (retries_ > kMaxRetries) {
        Dbg::ERROR_MSG(Line("no space!"));
        return Next::EndWithLoss;
    }
    if (retries_ > 0) {
        Dbg::WARNING_MSG(Line("waiting for space, Please adjust 'RECV_BUFFER_MAX'! retries={}", retries_));
        retryTime_ = Time::RealNow() + kRetryWait;
    }
    ++retries_;
    // Still `Continue` after a wait was set: the next `ReceiveOnce` sees `retryTime_` and gives up
    // the frame.
    return Next::Continue;
}

int PacketReceiverTCP::_free() {
    if (_wpos == kRingSize) {
        // Wrapping to 0 here would make the positions equal, and a full ring would look empty.
        if (_rpos == 0) return 0;
        _wpos = 0;
    }
    // Counts the bytes in one piece. One stays unused behind the reader, so that the writer cannot
    // catch up with it: `_rpos` 10 and `_wpos` 4 leave 5.
    return _rpos > _wpos ? _rpos - _wpos - 1 : kRingSize - _wpos;
}

void PacketReceiverTCP::process() {
    // A script that asks for this from inside a hand-over would be given the same bytes again.
    if (std::exchange(handingOver_, true)) return;
    // Scripts may drop the last other reference. Declared before `finished`, it outlives the
    // clean-up that writes to the members.
    const Ref<PacketReceiverTCP> kept = this;
    // A range that ends in an error is used up too, or its first messages would be handed on a second time.
    const ScopeExit finished([&] {
        _rpos = _wpos;
        handingOver_ = false;
    });

    if (_wpos > _rpos) {
        HandOver(_rpos, _wpos - _rpos);
    } else if (_wpos < _rpos) {
        // After a wrap the tail is older and goes first. It is empty when `_rpos` stood at the
        // very end.
        HandOver(_rpos, kRingSize - _rpos);
        HandOver(0, _wpos);
    }
}

void PacketReceiverTCP::HandOver(int start, int length) {
    // The scripts may have closed the socket in the last call. Its bytes are no business of the next one's filter.
    const Ref<NetworkInterfaceBase> connection = networkInterface();
    if (!connection || socket_->closed()) return;
    if (const Ref<EncryptionFilter> filter = connection->fileter()) {
        // The result can be ignored: a partial frame is kept by the filter, not by the ring.
        filter->recv(_messageReader, *_buffer, start, length);
    } else {
        _messageReader->process(*_buffer, start, length);
    }
}

}  // namespace Torvane
