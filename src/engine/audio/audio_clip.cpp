/*
 * Decodes WAV and Ogg Vorbis bytes into clips of interleaved 16-bit samples and registers a loader
 * for each file extension. The WAV path looks up chunks by name, reads little-endian fields from
 * them and converts sample by sample. The Ogg path first checks the lengths in the comment header,
 * then lets stb_vorbis decode block by block. Both paths end in the `AudioClip` constructor, which
 * has the last word on channels, rate and emptiness.
 */
#include "engine/audio/audio_clip.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <array>
#include <bit>
#include <memory>
#include <vector>

#include "engine/assets/formats.h"

namespace {

/// A quarter of an hour in stereo. A small Ogg file can claim far more.
constexpr size_t kMaxSamples = size_t{48000} * 2 * 60 * 15;

// Reads a little-endian number of up to four bytes: 0x44 0xAC gives 0xAC44, which is 44100.
uint32_t Number(ByteView bytes, size_t offset, size_t size) {
    if (offset + size > bytes.size()) throw Error("the WAV file is cut short");
    uint32_t value = 0;
    for (size_t i = 0; i < size; ++i) value |= static_cast<uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

ByteView Chunk(ByteView file, std::string_view name) {
    constexpr size_t kFileHeader = 12, kChunkHeader = 8;
    for (size_t at = kFileHeader; at + kChunkHeader <= file.size();) {
        const size_t size = Number(file, at + 4, 4);
        // The loop condition keeps `at` plus the chunk header within the file, so this subtraction
        // cannot wrap below zero.
        if (size > file.size() - at - kChunkHeader) throw Error("the WAV file is cut short");
        if (AsText(file.subspan(at, 4)) == name) return file.subspan(at + kChunkHeader, size);
        // Chunks start at even offsets, so an odd one is followed by a padding byte: a size of 5
        // advances by 8 + 5 + 1 = 14.
        at += kChunkHeader + size + size % 2;
    }
    throw Error("the WAV file has no \"{}\" chunk", name);
}

// Floats are clamped first, so that the product fits 16 bits. Whole numbers of 16 bits or more
// keep their upper 16 bits: 0x123456 in 24 bits becomes 0x1234. WAV stores 8-bit samples unsigned
// around 128, and flipping the top bit makes them signed: 0x80 becomes 0 and 0x00 becomes -32768.
int16_t ToSample(uint32_t stored, uint32_t bits, bool isFloat) {
    if (isFloat) return static_cast<int16_t>(ToInt(Clamp(std::bit_cast<float>(stored), -1.0f, 1.0f) * INT16_MAX));
    return static_cast<int16_t>(bits == 8 ? (stored ^ 0x80) << 8 : stored >> (bits - 16));
}

constexpr const char* kNoOgg = "this is no Ogg Vorbis file, or a damaged one";

/// The second packet of the file: the Vorbis comment header, whatever pages it spans.
std::string CommentPacket(ByteView file) {
    constexpr size_t kPageHeader = 27, kSegmentCount = 26;
    constexpr uint8_t kLastOfPacket = 255;
    // Both live outside the page loop, because a packet may go on in the next page.
    std::string packet;
    int packets = 0;
    for (size_t page = 0; page + kPageHeader <= file.size() && AsText(file.subspan(page, 4)) == "OggS";) {
        const size_t segments = file[page + kSegmentCount];
        // The data follows a table with one length byte for each segment. The inner loop runs only
        // while `data` is within the file, and then the whole table is as well.
        size_t data = page + kPageHeader + segments;
        for (size_t segment = 0; segment < segments && data <= file.size(); ++segment) {
            const size_t length = file[page + kPageHeader + segment];
            if (length > file.size() - data) break;
            if (packets == 1) packet += AsText(file.subspan(data, length));
            data += length;
            // A segment shorter than 255 ends its packet: 600 bytes are stored as 255, 255 and 90,
            // and exactly 255 bytes as 255 and 0.
            if (length < kLastOfPacket && ++packets == 2) return packet;
        }
        page = data;
    }
    throw Error(kNoOgg);
}

/// The decoder trusts the lengths in the comment header, and when they overrun it, it frees memory that
/// it never allocated. So a header whose lengths do not fit is refused first.
void CheckComments(ByteView file) {
    const std::string packet = CommentPacket(file);
    size_t at = 0;
    const auto take = [&](size_t size) {
        // `at` never passes the end of the packet, so the subtraction cannot wrap, however large
        // the claimed size is.
        if (size > packet.size() - at) throw Error(kNoOgg);
        at += size;
        return AsBytes(packet).subspan(at - size, size);
    };
    const auto length = [&] {
        const ByteView bytes = take(4);
        // Each byte is widened before the shift; as an int, a high top byte would run into the
        // sign bit.
        return size_t{bytes[0]} | size_t{bytes[1]} << 8 | size_t{bytes[2]} << 16 | size_t{bytes[3]} << 24;
    };
    if (AsText(take(7)) != "\x03vorbis") throw Error(kNoOgg);
    take(length());
    // A huge count cannot keep the loop busy: each comment takes at least its four length bytes,
    // so the packet soon runs out and `take` throws.
    for (size_t comments = length(); comments > 0; --comments) take(length());
}

// The decoder is a template argument, so each instance is a plain function that can be registered
// without any state.
template <Ref<AudioClip> (*kDecode)(ByteView)>
FileContent Decode(const AssetFile& file) {
    return {{kDecode(file.bytes)}};
}

}  // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, int channels, int sampleRate)
    : samples_(std::move(samples)), channels_(channels), sampleRate_(sampleRate) {
    if (channels != 1 && channels != 2) throw Error("a sound has one or two channels, not {}", channels);
    if (sampleRate < 1000 || sampleRate > 384000) throw Error("{} samples a second is no usable rate", sampleRate);
    // Drops an incomplete last frame: 7 stereo samples become 6. The channel check has to come
    // first, since the count is a divisor here.
    samples_.resize(samples_.size() / channels * channels);
    if (samples_.empty()) throw Error("the sound is empty");
}

Ref<AudioClip> AudioClip::FromWav(ByteView file) {
    // The size is checked first, because `substr(8, 4)` needs at least 8 bytes to start from.
    if (file.size() < 12 || !AsText(file).starts_with("RIFF") || AsText(file).substr(8, 4) != "WAVE") {
        throw Error("this is no WAV file");
    }
    constexpr uint32_t kWhole = 1, kFloat = 3, kExtended = 0xFFFE;
    const ByteView format = Chunk(file, "fmt ");
    // In the extended format the first field only says so, and the real encoding opens the
    // sub-format field at offset 24.
    const uint32_t encoding = Number(format, Number(format, 0, 2) == kExtended ? 24 : 0, 2);
    const uint32_t bits = Number(format, 14, 2);
    // Admits 8, 16, 24 and 32 bits. The lower bound also keeps `width` below from being zero.
    const bool isWhole = encoding == kWhole && bits % 8 == 0 && bits >= 8 && bits <= 32;
    if (!isWhole && !(encoding == kFloat && bits == 32)) throw Error("only uncompressed WAV files can be read");

    const ByteView data = Chunk(file, "data");
    const size_t width = bits / 8;
    // The division leaves out a cut-off last sample: 10 bytes of 3-byte samples give 3.
    std::vector<int16_t> samples(data.size() / width);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = ToSample(Number(data, i * width, width), bits, !isWhole);
    return MakeRef<AudioClip>(std::move(samples), Number(format, 2, 2), Number(format, 4, 4));
}

Ref<AudioClip> AudioClip::FromOgg(ByteView file) {
    CheckComments(file);
    // The decoder forgets some of its memory when a damaged file makes it give up. Given a buffer of ours, it
    // takes all of its memory from there, so nothing outlives the decode; a buffer too small is grown.
    constexpr size_t kFirstBuffer = size_t{1} << 18, kLargestBuffer = size_t{1} << 25;
    std::vector<char> memory;
    // Starts as "out of memory" so that the loop is entered. Any other error ends it, since a
    // larger buffer would not help.
    int error = VORBIS_outofmem;
    // Declared after `memory` and so destroyed before it, because the decoder lives inside that
    // buffer.
    std::unique_ptr<stb_vorbis, decltype(&stb_vorbis_close)> decoder(nullptr, stb_vorbis_close);
    // Doubles from 256 KiB to 32 MiB, which makes at most eight attempts.
    for (size_t size = kFirstBuffer; !decoder && error == VORBIS_outofmem && size <= kLargestBuffer; size *= 2) {
        memory.assign(size, 0);
        const stb_vorbis_alloc buffer{memory.data(), static_cast<int>(size)};
        decoder.reset(stb_vorbis_open_memory(file.data(), ToInt(static_cast<double>(file.size())), &error, &buffer));
    }
    if (!decoder) throw Error(kNoOgg);

    const stb_vorbis_info info = stb_vorbis_get_info(decoder.get());
    // A clip takes at most two channels, so the decoder is asked to deliver a file with more as
    // stereo.
    const int channels = std::min(info.channels, 2);
    std::vector<int16_t> samples;
    std::array<int16_t, 4096> block;
    while (const int frames =
               stb_vorbis_get_samples_short_interleaved(decoder.get(), channels, block.data(), block.size())) {
        // The decoder counts frames, not samples: a full block of 4096 samples is 2048 stereo
        // frames. Zero frames mean the end.
        samples.insert(samples.end(), block.begin(), block.begin() + frames * channels);
        // Checked after every block, so memory overshoots the limit by one block at most. The
        // limit counts samples, so a mono sound may last twice as long as a stereo one.
        if (samples.size() > kMaxSamples) throw Error("the sound is too long");
    }
    return MakeRef<AudioClip>(std::move(samples), channels, info.sample_rate);
}

void RegisterAudioFormats() {
    AssetFormats::Register(".wav", Decode<AudioClip::FromWav>);
    AssetFormats::Register(".ogg", Decode<AudioClip::FromOgg>);
}
