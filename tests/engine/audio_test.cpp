#include "engine/audio/audio_source.h"
#include "engine/io/files.h"
#include "support/game_test.h"

namespace {

using AudioTest = GameTest;

std::string LittleEndian(size_t value, int size) {
    std::string bytes;
    for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

std::string Wav(int encoding, int bits, const std::string& data, int channels = 1) {
    const auto chunk = [](std::string name, std::string body) {
        return name + LittleEndian(body.size(), 4) + body + std::string(body.size() % 2, 0);
    };
    const std::string format = LittleEndian(encoding, 2) + LittleEndian(channels, 2) + LittleEndian(8000, 4) +
                               LittleEndian(0, 6) + LittleEndian(bits, 2);
    return chunk("RIFF", "WAVE" + chunk("note", "odd") + chunk("fmt ", format) + chunk("data", data));
}

Ref<AudioClip> Tone() { return AudioClip::FromOgg(AsBytes(Files::Read(SourcePath("tests/engine/data/tone.ogg")))); }

float Peak(int frames) {
    Mixer::Render(1024);  // The device eases into a change.
    return std::ranges::max(Mixer::Render(frames));
}

TEST_F(AudioTest, ReadsEveryPlainWavEncodingAndOgg) {
    for (const std::string& file : {Wav(1, 8, LittleEndian(0x40, 1)), Wav(1, 16, LittleEndian(0xC000, 2)),
                                    Wav(1, 24, LittleEndian(0xC00000, 3)), Wav(3, 32, LittleEndian(0xBF000000, 4))}) {
        EXPECT_NEAR(AudioClip::FromWav(AsBytes(file))->samples().at(0), -16384, 1);
    }
    EXPECT_FLOAT_EQ(Tone()->length(), 0.25f);
    EXPECT_NEAR(std::ranges::max(Tone()->samples()), 16384, 2500);
}

TEST_F(AudioTest, RefusesDamagedFiles) {
    const std::string wav = Wav(1, 16, "abcd");
    for (size_t size = 0; size < wav.size(); ++size) {
        EXPECT_THROW(AudioClip::FromWav(AsBytes(wav).first(size)), Error);
    }
    for (const std::string& file : {Wav(2, 4, "abcd"), Wav(1, 0, "abcd"), Wav(1, 16, "abcd", 0), Wav(1, 16, "")}) {
        EXPECT_THROW(AudioClip::FromWav(AsBytes(file)), Error);
    }
    const std::string ogg = Files::Read(SourcePath("tests/engine/data/tone.ogg"));
    for (const size_t size : {0, 20, 100, 2000}) EXPECT_THROW(AudioClip::FromOgg(AsBytes(ogg).first(size)), Error);

    // Lengths in the comment header that overrun it: the vendor's, the number of comments, the first comment's.
    const size_t vendor = ogg.find("\x03vorbis") + 7;
    const size_t comments = vendor + 4 + static_cast<uint8_t>(ogg[vendor]);
    for (const size_t at : {vendor, comments, comments + 4}) {
        for (const size_t length : {0xFFFFFFFFu, 0xFFFFFFF0u, 4000u}) {
            std::string damaged = ogg;
            damaged.replace(at, 4, LittleEndian(length, 4));
            EXPECT_THROW(AudioClip::FromOgg(AsBytes(damaged)), Error) << at << " " << length;
        }
    }
}

TEST_F(AudioTest, ADamagedStreamIsDecodedOrRefusedAndLeavesNothingBehind) {
    // The bytes from the setup header on, each turned over in its turn; the leak checker sees what stays.
    const std::string ogg = Files::Read(SourcePath("tests/engine/data/tone.ogg"));
    for (size_t at = ogg.find("\x05vorbis"); at < ogg.size(); ++at) {
        std::string damaged = ogg;
        damaged[at] = static_cast<char>(~damaged[at]);
        // Either is fine, a decode or a refusal.
        try {
            AudioClip::FromOgg(AsBytes(damaged));
        } catch (const Error&) {
        }
    }
}

TEST_F(AudioTest, WithoutADeviceASourcePlaysByTheClock) {
    const auto source = SceneObject::New("speaker")->Add<AudioSource>();
    source->SetClip(Tone());
    source->Play();
    Advance(0.24);
    EXPECT_TRUE(source->isPlaying());
    Step();
    source->SetLoop(true);
    EXPECT_FALSE(source->isPlaying());

    source->Play();
    Advance(1.1);
    source->SetLoop(false);
    EXPECT_TRUE(source->isPlaying());
    source->sceneObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, TheMixFollowsVolumeLoopAndStop) {
    Mixer::OpenLoopback(8000);
    const auto source = SceneObject::New("speaker")->Add<AudioSource>();
    source->SetClip(Tone());
    source->SetLoop(true);
    source->Play();
    const float full = Peak(4000);
    EXPECT_GT(full, 0.2f);
    source->SetVolume(0.5f);
    EXPECT_NEAR(Peak(4000), full / 2, 0.02f);

    source->SetLoop(false);
    Mixer::Render(2000);
    Step();
    EXPECT_LT(Peak(500), 0.001f);
    source->Play();
    EXPECT_GT(Peak(200), 0.1f);
    source->sceneObject()->Destroy();
    Step();
    EXPECT_LT(Peak(200), 0.001f);
}

}  // namespace
