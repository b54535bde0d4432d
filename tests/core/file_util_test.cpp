/*
 * Runs the folder and hashing helpers on real files in a writable folder. Each test starts with a
 * small source tree whose .meta and .manifest files show what copying filters and moving keeps.
 * Much of the checking concerns refusals: a move deletes its source, so a bad destination must
 * leave the tree as it was.
 */
#include "core/util/file_util.h"

#include <filesystem>

#include "engine/io/files.h"
#include "support/game_test.h"

namespace {

struct FileUtilTest : GameTest {
    FileUtilTest() {
        for (const char* name : {"a", "a.meta", "a.manifest", "sub/b.meta", "sub/b.manifest"}) {
            Files::Write(from + "/" + name, "new");
        }
    }

    const std::string from = writable / "from";
    const std::string to = writable / "to";
};

TEST_F(FileUtilTest, CopyFiltersAndOverwritesOnRequest) {
    Files::Write(to + "/a", "old");
    // With both flags false the existing file keeps its text and a.manifest is left out, yet
    // sub/b.manifest is copied. The .meta files are left out under either setting.
    EXPECT_TRUE(Util::CopyDirectory(from, to, false, false));
    EXPECT_THAT(Files::List(to), ElementsAre("a", "sub/b.manifest"));
    EXPECT_EQ(Util::GetFileContent(to + "/a"), "old");
    EXPECT_TRUE(Util::CopyDirectory(from + "/", to + "/", true, true));
    EXPECT_THAT(Files::List(to), ElementsAre("a", "a.manifest", "sub/b.manifest"));
    EXPECT_EQ(Util::GetFileContent(to + "/a"), "new");
    // A missing source counts as success, whereas a destination that is a file fails.
    EXPECT_TRUE(Util::CopyDirectory(from + "/none", to, true, true));
    EXPECT_FALSE(Util::CopyDirectory(from, to + "/a", true, true));
}

TEST_F(FileUtilTest, MoveDeletesOnlyWhatHasArrived) {
    const std::vector<std::string> all = Files::List(from);
    // In turn: the source itself, the same with a slash, a folder inside it, a file, and no path.
    for (const std::string& bad : {from, from + "/", from + "/sub/in", from + "/a", std::string()}) {
        EXPECT_FALSE(Util::MoveDirectory(from, bad, true)) << bad;
    }
    EXPECT_FALSE(Util::MoveDirectory(from + "/none", to, true));
    EXPECT_EQ(Files::List(from), all);

    EXPECT_TRUE(Util::MoveDirectory(from, writable.path() + "\\to", true));
    // Unlike a copy, a move takes the .meta files along.
    EXPECT_EQ(Files::List(to), all);
    EXPECT_FALSE(std::filesystem::exists(from));

    Files::Write(to + "/sub/sub/c", "kept");
    // The file sub/sub/c would arrive as sub/c, inside the very folder that is deleted afterwards.
    EXPECT_FALSE(Util::MoveDirectory(to + "/sub", to, true));
    EXPECT_EQ(Util::GetFileContent(to + "/sub/sub/c"), "kept");
}

TEST_F(FileUtilTest, AnEmptyPathIsRefusedAndOnlyEmptyFoldersAreTidiedAway) {
    // Should the refusal ever be lost, the destination is a file, so nothing can be copied; and nothing is deleted.
    EXPECT_FALSE(Util::MoveDirectory("", from + "/a", false));
    EXPECT_TRUE(Logged("names no folder"));
    // The empty destination fails even though a missing source alone would succeed.
    EXPECT_FALSE(Util::CopyDirectory(from + "/none", "", true, true));
    EXPECT_THROW(Util::DelEmptyDir(""), Error);
    EXPECT_THROW(Util::DeleteDirectory(""), Error);
    Util::CreateDirectory("");
    EXPECT_THAT(TakeErrors(), ElementsAre("创建目录失败:"));

    Util::CreateDirectory(to + "/x/y");
    // Removing y empties x, and removing x empties the folder itself, so the whole chain goes.
    Util::DelEmptyDir(to);
    Util::DelEmptyDir(from);
    EXPECT_FALSE(std::filesystem::exists(to));
    EXPECT_TRUE(std::filesystem::exists(from));
}

TEST_F(FileUtilTest, SizesAndHashes) {
    // Sizes below 1024 show as 1KB, even negative ones. 1280 / 1024 is 1.25 and rounds up to 1.3,
    // and MB begins only above 1048576.
    const std::pair<int, const char*> sizes[] = {
        {-5, "1KB"},           {1023, "1KB"},      {1024, "1.0KB"},        {1280, "1.3KB"},
        {1048576, "1024.0KB"}, {1048577, "1.0MB"}, {INT32_MAX, "2048.0MB"}};
    for (const auto& [size, text] : sizes) EXPECT_EQ(Util::SizeToMes(size), text);

    Files::Write(to, "abc");
    EXPECT_EQ(Util::md5file(to), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Util::sha256File(to), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Script<std::string>("return Util.md5('abc') .. Util.sha256('abc')"),
              Util::md5file(to) + Util::sha256File(to));
    // A missing file and a folder both give an empty hash, with different log messages.
    EXPECT_EQ(Util::md5file(to + "x") + Util::md5file(from) + Util::sha256File(from), "");
    EXPECT_TRUE(Logged("md5file() FileNotFoundException, error:") && Logged("md5file() fail, error:"));
}

}  // namespace
