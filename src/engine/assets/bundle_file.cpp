/*
 * Writes and reads the container: a header of fixed size, a compressed index, then one compressed
 * block per file. `Compose` builds it in memory; both constructors end in `ReadIndex`, which fills
 * the paths and blocks that `Read` then uses by file number. Stored bytes come through
 * `ReadStored`, from memory or from the descriptor, and are unpacked by `Expand`.
 */
#include "engine/assets/bundle_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zstd.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "engine/base/error.h"

namespace {

constexpr std::string_view kMagic = "VMKB";
constexpr uint32_t kVersion = 1;
// Four bytes of magic and three numbers of four bytes: version, stored size of the index, and its
// unpacked size.
constexpr size_t kHeaderSize = 16;
constexpr uint32_t kMaxIndexSize = 1 << 24;
/// A bundle up to this size is read whole, so that a thousand open ones hold no descriptors.
constexpr uint64_t kSmallBundle = 32 << 10;

// Four bytes, lowest first: 300 becomes 2C 01 00 00. Higher bits are dropped, so callers must keep
// to 32 bits.
void PutNumber(std::string& out, size_t number) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>(number >> shift));
}

// The result points into the caller's buffer and must not outlive it. The size is tested first
// because `substr` would silently give less.
std::string_view Take(std::string_view& rest, size_t size) {
    if (size > rest.size()) throw DamagedBundle("the index is cut short");
    const std::string_view taken = rest.substr(0, size);
    rest.remove_prefix(size);
    return taken;
}

uint32_t TakeNumber(std::string_view& rest) {
    const std::string_view bytes = Take(rest, 4);
    uint32_t number = 0;
    // Without the cast to `uint8_t`, a byte above 127 could be sign-extended and spoil the higher
    // bits.
    for (int i = 0; i < 4; ++i) number |= uint32_t{static_cast<uint8_t>(bytes[i])} << 8 * i;
    return number;
}

// `Failure` tells whose fault it is: `DamagedBundle` for errors in the file's data, which sets off
// the damage callbacks, and plain `Error` for the rest.
template <class Failure = Error>
size_t Checked(size_t result) {
    if (ZSTD_isError(result)) throw Failure("the data is damaged ({})", ZSTD_getErrorName(result));
    return result;
}

std::string Compress(std::string_view bytes) {
    const std::unique_ptr<ZSTD_CCtx, decltype(&ZSTD_freeCCtx)> context(ZSTD_createCCtx(), ZSTD_freeCCtx);
    // The checksum lets `Expand` notice altered bytes that would still unpack.
    Checked(ZSTD_CCtx_setParameter(context.get(), ZSTD_c_checksumFlag, 1));
    std::string stored(ZSTD_compressBound(bytes.size()), '\0');
    stored.resize(Checked(ZSTD_compress2(context.get(), stored.data(), stored.size(), bytes.data(), bytes.size())));
    return stored;
}

/// Memory grows with what really comes out, not with the size that the file claims.
std::string Expand(std::string_view stored, size_t size) {
    // Refuses a frame that asks for a window above 8 MiB, whatever its header says.
    constexpr int kMaxWindowLog = 23;
    const std::unique_ptr<ZSTD_DCtx, decltype(&ZSTD_freeDCtx)> context(ZSTD_createDCtx(), ZSTD_freeDCtx);
    Checked(ZSTD_DCtx_setParameter(context.get(), ZSTD_d_windowLogMax, kMaxWindowLog));

    // One byte of room beyond the size shows a block that is too long.
    const size_t room = size + 1;
    std::string bytes;
    ZSTD_inBuffer in{stored.data(), stored.size(), 0};
    ZSTD_outBuffer out{};
    size_t missing = 1;
    // Goes on only while the output was filled to the brim; room left over means that the input
    // has run out. With 1000 stored bytes and a size of 100000, the buffer grows to 8096, 36480
    // and then 100001.
    while (missing != 0 && out.pos == out.size && out.size < room) {
        bytes.resize(std::min(room, 4 * std::max(bytes.size(), stored.size()) + 4096));
        // Resizing may move the buffer, so the pointer is taken anew and the position kept.
        out = {bytes.data(), bytes.size(), out.pos};
        missing = Checked<DamagedBundle>(ZSTD_decompressStream(context.get(), &out, &in));
    }
    // Refuses an unfinished frame, bytes left behind it, and a length other than the index gives.
    if (missing != 0 || in.pos != in.size || out.pos != size) throw DamagedBundle("the data has the wrong size");
    bytes.resize(size);
    return bytes;
}

}  // namespace

std::string BundleFile::Compose(const std::vector<PackedFile>& files) {
    std::string index;
    std::string blocks;
    for (const auto& [path, bytes] : files) {
        if (bytes.size() > kMaxFileSize) throw Error("{}: a file may hold at most {} bytes", path, kMaxFileSize);
        const std::string stored = Compress(bytes);
        // No offset is stored: blocks follow in the order of the index, and `ReadIndex` adds up
        // their sizes.
        for (const size_t number : {stored.size(), bytes.size(), path.size()}) PutNumber(index, number);
        index += path;
        blocks += stored;
    }
    if (index.size() > kMaxIndexSize) throw Error("a bundle cannot hold {} files", files.size());

    const std::string storedIndex = Compress(index);
    std::string header(kMagic);
    for (const size_t number : {size_t{kVersion}, storedIndex.size(), index.size()}) PutNumber(header, number);
    return header + storedIndex + blocks;
}

// Relies on `memory_` being declared before `size_`, which is taken from it.
BundleFile::BundleFile(InMemory container) : memory_(std::move(container.bytes)), size_(memory_.size()) { ReadIndex(); }

BundleFile::BundleFile(const std::string& path) {
    descriptor_.number = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor_.number < 0 || fstat(descriptor_.number, &status) != 0) {
        throw Error(std::generic_category().message(errno));
    }
    // Must be set before the first `ReadStored`, which checks against it.
    size_ = status.st_size;
    if (size_ <= kSmallBundle) {
        // Read before closing, since `ReadStored` turns to `memory_` once there is no descriptor.
        memory_ = ReadStored(0, size_);
        descriptor_.Close();
    }
    ReadIndex();
}

std::string BundleFile::Read(size_t file) const { return ReadBlock(blocks_.at(file)); }

void BundleFile::Descriptor::Close() {
    // Leaves -1 behind, so the destructor does not close the number a second time.
    if (number >= 0) close(std::exchange(number, -1));
}

void BundleFile::ReadIndex() {
    const std::string header = ReadStored(0, kHeaderSize);
    std::string_view rest = header;
    if (Take(rest, kMagic.size()) != kMagic) throw DamagedBundle("it is no bundle");
    if (const uint32_t version = TakeNumber(rest); version != kVersion)
        throw DamagedBundle("its version {} is unknown", version);

    // Braces evaluate from left to right, so the stored size is taken before the unpacked one.
    Block block{kHeaderSize, TakeNumber(rest), TakeNumber(rest)};
    if (block.size > kMaxIndexSize) throw DamagedBundle("the index is too large");
    const std::string index = ReadBlock(block);
    for (rest = index; !rest.empty();) {
        // The right side still sees the previous block. With an index of 120 stored bytes, the
        // first file starts at 16 + 120 = 136; if that takes 500, the next starts at 636.
        block = {block.offset + block.storedSize, TakeNumber(rest), TakeNumber(rest)};
        if (block.size > kMaxFileSize) throw DamagedBundle("a file in it is too large");
        blocks_.push_back(block);
        paths_.emplace_back(Take(rest, TakeNumber(rest)));
    }
    // Finds missing or added bytes at the opening, before any file is read.
    if (block.offset + block.storedSize != size_) throw DamagedBundle("its length differs from what the index says");
}

std::string BundleFile::ReadStored(uint64_t offset, uint64_t size) const {
    if (offset + size > size_) throw DamagedBundle("it is cut short");
    if (descriptor_.number < 0) return memory_.substr(offset, size);
    std::string bytes(size, '\0');
    // `pread` leaves the descriptor's position alone, so reads do not depend on their order.
    const ssize_t count = pread(descriptor_.number, bytes.data(), size, static_cast<off_t>(offset));
    if (count < 0) throw Error(std::generic_category().message(errno));
    // Shorter than it was when it was opened.
    if (count != static_cast<ssize_t>(size)) throw DamagedBundle("it cannot be read to its end");
    return bytes;
}

std::string BundleFile::ReadBlock(Block block) const {
    return Expand(ReadStored(block.offset, block.storedSize), block.size);
}
