/*
 * Checks what the game keeps on disk and the helpers around it: preferences, background jobs,
 * hashes, encryption and text encodings. Preferences live in one JSON file, written when the game
 * pauses or quits by way of a draft beside it. The tests read, damage or obstruct those files
 * directly and then look at what Preferences makes of them.
 */
#include <filesystem>
#include <functional>

#include "engine/io/crypto.h"
#include "engine/io/files.h"
#include "engine/io/jobs.h"
#include "engine/io/preferences.h"
#include "support/game_test.h"

namespace {

using IoTest = GameTest;

TEST_F(IoTest, PreferencesAreSavedAtPauseAndAtQuit) {
    Preferences::SetInt("count", 3);
    App::SetPaused(true);
    EXPECT_THAT(Files::Read(writable / "preferences.json"), HasSubstr("count"));

    Preferences::SetFloat("volume", 1);
    // These bytes are not valid UTF-8, which JSON text has to be, so key and value must be encoded
    // to survive the file.
    Preferences::SetText("raw\xFF", "\xFE\x01");
    Restart();
    EXPECT_EQ(Preferences::GetInt("count"), 3);
    EXPECT_EQ(Preferences::GetFloat("volume"), 1);
    // The value is a whole number but was stored as a float. It must keep that type across the
    // restart, so asking for an int gives the fallback.
    EXPECT_EQ(Preferences::GetInt("volume", 9), 9);
    EXPECT_EQ(Preferences::GetText("raw\xFF"), "\xFE\x01");
}

TEST_F(IoTest, DamagedPreferencesAreSetAside) {
    // The closing brace is missing, so no value may be taken from the file, not even the readable
    // one. Its content is kept unchanged under the other name.
    Files::Write(writable / "preferences.json", "{\"a\": 1");
    EXPECT_FALSE(Preferences::Has("a"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("set aside")));
    EXPECT_EQ(Files::Read(writable / "preferences.json.damaged"), "{\"a\": 1");
}

/// What a kill or anything else leaves where a file's new content is drafted neither stops the write nor receives it.
TEST_F(IoTest, WhatStandsWhereAFileIsDraftedIsCleared) {
    const TempFolder elsewhere;
    const std::string target = elsewhere / "target";
    Files::Write(target, "left alone");
    const std::string draft = Files::DraftOf(writable / "preferences.json");
    const std::pair<const char*, std::function<void()>> obstacles[] = {
        {"a folder", [&] { Files::Write(draft + "/inside", "x"); }},
        {"a link", [&] { std::filesystem::create_symlink(target, draft); }},
        {"a half-written draft", [&] { Files::Write(draft, "{\"half"); }},
    };
    // A new value for each obstacle, so the file left by the previous round cannot pass for a
    // fresh write.
    int count = 0;
    for (const auto& [obstacle, place] : obstacles) {
        SCOPED_TRACE(obstacle);
        place();
        Preferences::SetInt("count", ++count);
        App::SetPaused(true);
        // Leaves the pause again, so that the next round's pause is a change and saves once more.
        App::SetPaused(false);
        EXPECT_THAT(Files::Read(writable / "preferences.json"), HasSubstr(fmt::format("\"count\": {}", count)));
        // symlink_status does not follow links, so a link moved into place of the file would be
        // noticed here. The target's unchanged text shows that nothing was written through it
        // either.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(writable / "preferences.json")));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(draft)));
        EXPECT_EQ(Files::Read(target), "left alone");
    }
}

TEST_F(IoTest, JobHandsItsErrorToTheRoutineThatWaits) {
    // The exception is thrown on a worker, carried to the routine that waits for the job, and
    // logged when it ends that routine.
    const RoutineHandle waiting = StartServiceRoutine(WaitFor(Job::Start([] { throw Error("from a worker"); })));
    StepUntil([&] { return !waiting.IsRunning(); });
    EXPECT_THAT(TakeErrors(), ElementsAre("from a worker"));
}

TEST(Crypto, MatchesPublishedVectors) {
    EXPECT_EQ(HashOf(HashKind::Md5, AsBytes("abc")), "900150983cd24fb0d6963f7d28e17f72");
    const std::string key = *FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
    const std::string vector = *FromHex("000102030405060708090a0b0c0d0e0f");
    const std::string plain = *FromHex("6bc1bee22e409f96e93d7e117393172a");
    const std::string cipher = AesEncrypt(AsBytes(plain), AsBytes(key), AsBytes(vector));
    // The key has 32 bytes, so this is AES-256. Only the first block is compared, as the output
    // may go on after it with padding; the decrypted text must match in full.
    EXPECT_EQ(ToHex(AsBytes(cipher).first(16)), "f58c4c04d6e5f1ba779eabfb5f7bfbd6");
    EXPECT_EQ(AesDecrypt(AsBytes(cipher), AsBytes(key), AsBytes(vector)), plain);

    // The line break is skipped: "Zm9v" is "foo" and "Yg==" is "b".
    EXPECT_EQ(FromBase64("Zm9v\nYg=="), "foob");
    // In turn: a group of three characters, a single digit that holds too few bits for a byte,
    // data after the padding, a character outside the alphabet, and padding at the front.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Z*==", "=AAA"}) EXPECT_FALSE(FromBase64(bad)) << bad;
}

}  // namespace
