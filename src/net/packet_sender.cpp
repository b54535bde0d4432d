/*
 * Queues outgoing bytes in a ring and drains them into the connection's socket. A call to `send`
 * either copies the whole message in or refuses it, then starts `_asyncSend` unless a drain is
 * already under way. `_asyncSend` flushes at once and goes on frame by frame while the socket
 * takes too little. `_wpos` and `_spos` count on past the ring's size; their difference is the
 * backlog, and the remainder by `kRingSize` is the place in the ring.
 */
#include "net/packet_sender.h"

#include <algorithm>

#include "engine/io/polling.h"
#include "net/dbg.h"
#include "net/network_interface.h"

namespace Torvane {

PacketSenderTCP::~PacketSenderTCP() { Dbg::DEBUG_MSG("PacketSenderTCP::~PacketSenderTCP(), destroyed!"); }

bool PacketSenderTCP::send(MemoryStream& stream) {
    const ByteView bytes = stream.unread();
    if (bytes.empty()) return true;
    // With nothing queued, the totals restart at zero, so the next message begins at the front of
    // the ring and lies in one piece.
    if (!_sending && _wpos == _spos) _wpos = _spos = 0;

    // One byte always stays free.
    const int64_t space = kRingSize - 1 - (_wpos - _spos);
    // With `_wpos` 5000 and `_spos` 4900, 100 bytes wait and 3995 more fit. A message that is too
    // long is refused before a byte is copied, so no partial message enters the stream.
    if (std::ssize(bytes) > space) {
        Dbg::ERROR_MSG(
            fmt::format("PacketSenderTCP::send(): no space, Please adjust 'SEND_BUFFER_MAX'! data({}) > space({}), "
                        "wpos={}, spos={}",
                        bytes.size(), space, _wpos, _spos));
        return false;
    }

    const int64_t start = _wpos % kRingSize;
    // At place 4000, a message of 200 bytes puts 96 before the end and the other 104 at the front.
    const size_t untilEnd = std::min(std::ssize(bytes), kRingSize - start);
    std::ranges::copy(bytes.first(untilEnd), _buffer.begin() + start);
    std::ranges::copy(bytes.subspan(untilEnd), _buffer.begin());
    _wpos += std::ssize(bytes);

    // When a drain is waiting for its next frame, the new bytes simply join its backlog, since
    // `Flush` reads `_wpos` afresh.
    if (!std::exchange(_sending, true)) _asyncSend();
    return true;
}

void PacketSenderTCP::_asyncSend() {
    const Ref<NetworkInterfaceBase> connection = networkInterface();
    if (!connection || !connection->valid()) {
        return Dbg::WARNING_MSG("PacketSenderTCP::_asyncSend(): network interface invalid!");
    }
    const Ref<TcpSocket> socket = connection->sock();
    Progress progress = Flush(*socket);
    if (progress == Progress::Finished) return;

    // Even a failure waits for the next frame, so that the scripts do not hear of it inside their own `send`.
    PollEachFrame({this, [this, connection, socket, progress]() mutable {
                       // A failure of the first `Flush` skips this retry and is reported straight
                       // away in the polled step. The loss names the socket that the drain began
                       // with.
                       if (progress == Progress::Waiting) progress = Flush(*socket);
                       if (progress == Progress::Failed) connection->ReportLoss(socket);
                       return progress == Progress::Waiting;
                   }});
}

PacketSenderTCP::Progress PacketSenderTCP::Flush(TcpSocket& socket) {
    try {
        while (_spos != _wpos) {
            const int64_t start = _spos % kRingSize;
            // One call covers only bytes that lie together, so a backlog that wraps needs at least
            // two.
            const size_t sent =
                socket.Send(ByteView(_buffer).subspan(start, std::min(_wpos - _spos, kRingSize - start)));
            if (sent == 0) return Progress::Waiting;
            // The socket may take less than it was offered; only what it took is counted, and the
            // rest is offered again.
            _spos += static_cast<int64_t>(sent);
        }
    } catch (const SocketError&) {
        return Progress::Failed;
    }
    _sending = false;
    return Progress::Finished;
}

}  // namespace Torvane
