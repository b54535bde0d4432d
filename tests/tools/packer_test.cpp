/*
 * Runs the packer, and in two tests the game as well, as programs of their own, and judges them by
 * exit status, printed text and files. `Pack` lays a test's files over the sample game and packs
 * both into `out`; a test then reads that folder, or starts the game on it. Each test has a
 * temporary folder of its own, but several `Pack` calls within a test share `out`.
 */
#include <filesystem>

#include "core/util/file_util.h"
#include "engine/assets/bundle_file.h"
#include "engine/base/text.h"
#include "engine/io/files.h"
#include "engine/io/zip.h"
#include "support/game_test.h"

namespace {

struct PackerTest : testing::Test {
    /// Packs the sample game with `files` over it.
    ProgramResult Pack(const std::map<std::string, std::string>& files, const std::vector<std::string>& more = {}) {
        // Files of an earlier call must not leak into this one. `out` is left as it is, so what a
        // second run does with older output is put to the test too.
        std::filesystem::remove_all(folder / "content");
        std::filesystem::create_directory(folder / "content");
        for (const auto& [path, bytes] : files) Files::Write(folder / "content/" + path, bytes);
        std::vector<std::string> line{BuildPath("bin/vortmark-pack"), SourcePath("content"), folder / "content",
                                      "--out", out};
        line.insert(line.end(), more.begin(), more.end());
        return RunProgram(line);
    }

    // Joins each listed path with the MD5 of its file, so a changed, renamed, added or left-over
    // file gives another text.
    std::string Digest() const {
        std::string all;
        for (const std::string& path : Files::List(out)) all += path + Util::md5file(out + path);
        return all;
    }

    const TempFolder folder;
    // Paths are appended to this as plain text, so the slash at the end is needed. It is built
    // from `folder`, which must be declared first.
    const std::string out = folder / "out/";
};

// The exit status carries the proof: 42 comes from `Configs.secret`, so the config script, the
// main script, the template and the attached table must all have worked. The 7.7 in the output
// shows that the settings file got through as well.
TEST_F(PackerTest, ThePackedGameRunsAScriptThatAttachesATableToATemplate) {
    const ProgramResult packed = Pack({
        {"settings.json", R"({"version": "7.7"})"},
        {"assets/probe/Box.json", R"({"children": [{"name": "lid"}]})"},
        {"scripts/common/config.lua", "Configs = {secret = 42}"},
        {"scripts/Main.lua", R"(return {Start = function()
            Res.Manager.LoadTemplate("probe/Box"):Add("LuaBehaviour"):SetLuaTable({_Start = function(self)
                print("found " .. self.transform:Find("lid").name .. " in " .. AppConst.version)
                App.Quit(Configs.secret)
            end})
        end})"},
    });
    ASSERT_EQ(packed.status, 0) << packed.output;
    const BundleFile common(out + "android/platform/lua64");
    // The script's source text must not be readable in the bundle, though the game can still run
    // it.
    for (size_t i = 0; i < common.paths().size(); ++i) EXPECT_FALSE(Contains(common.Read(i), "secret = 42"));

    const ProgramResult run = RunProgram(
        {BuildPath("bin/vortmark"), "--headless", "--frames", "600", "--packaged", out, "--writable", folder / "data"});
    EXPECT_EQ(run.status, 42) << run.output;
    EXPECT_THAT(run.output, HasSubstr("found lid in 7.7"));
}

// The compiler opens the foreign function library for a 64-bit literal, and the check must not break on it.
TEST_F(PackerTest, AScriptThatTheGameLoadsIsPacked) {
    std::string names;
    // `fmt::format` turns the doubled braces of the script into single ones and puts these 500
    // lines in place of `{}`. They are an argument, so braces in them would not be read as format.
    // The mask is 2^48 - 1, which prints as 281474976710655ULL.
    for (int i = 0; i < 500; ++i) names += fmt::format("    \"name{}\",\n", i);
    const ProgramResult packed = Pack({{"scripts/Main.lua", fmt::format(R"(local kMask = 0xFFFFFFFFFFFFULL
        local names = {{
        {}}}
        return {{Start = function()
            print("mask " .. tostring(kMask) .. " of " .. #names .. " and " .. tostring(1LL + 1))
            App.Quit(0)
        end}})",
                                                                        names)}});
    ASSERT_EQ(packed.status, 0) << packed.output;

    const ProgramResult run = RunProgram(
        {BuildPath("bin/vortmark"), "--headless", "--frames", "600", "--packaged", out, "--writable", folder / "data"});
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("mask 281474976710655ULL of 500 and 2LL"));
}

// Packs three times into the same folder: plain, with one more asset in two packs, then plain
// again. The last digest must equal the first, so neither the run in between nor the time of
// packing may leave a trace.
TEST_F(PackerTest, TheListsDescribeTheOutputWhichDependsOnTheInputOnly) {
    ASSERT_EQ(Pack({}, {"--asset-url", "http://host/android"}).status, 0);
    const std::string first = Digest();
    const Json version = Json::Parse(Files::Read(out + "version.json"));
    EXPECT_EQ(version.Find("assetUrl")->AsText(), "http://host/android");
    // The lists form a chain: version.json holds the MD5 of the list, and the list holds the
    // SHA-256 and the size of each bundle looked up here.
    EXPECT_EQ(version.Find("assetMd5")->AsText(), Util::md5file(out + "android/md5/md5"));
    const std::string scripts = Files::Read(out + "android/platform/gamelua64");
    const std::string line = fmt::format("platform/gamelua64:{}:{}:lua:\n", Util::sha256(scripts), scripts.size());
    EXPECT_THAT(Files::Read(out + "android/md5/md5"), HasSubstr(line));

    ASSERT_EQ(Pack({{"assets/extra.txt", "x"}}, {"--packs", "2"}).status, 0);
    // Both packs go into one folder, so the check below does not depend on which pack holds which
    // file.
    for (const char* pack : {"pack0.ab", "pack1.ab"})
        Zip::Extract(AsBytes(Files::Read(out + pack)), folder / "save", "qurim");
    EXPECT_THAT(Files::List(folder / "save"), testing::IsSupersetOf({"extra.tex", "main", "lua64", "gamelua64"}));
    EXPECT_EQ(std::ranges::count(Files::Read(out + "md5"), '\n'), 2);

    ASSERT_EQ(Pack({}, {"--asset-url", "http://host/android"}).status, 0);
    EXPECT_EQ(Digest(), first);
}

// One run gets all the broken files together, so the packer must go on after the first problem and
// report the others too.
TEST_F(PackerTest, EveryProblemIsReportedWithItsPlaceAndNothingIsWritten) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"assets/a.json", R"({"template": "gone"})", "assets/a.json: there is no template \"gone\""},
        {"assets/b.json", R"({"components": [{"kind": "Odd"}]})", "assets/b.json: components[0]: there is no kind"},
        {"assets/c.json", R"({"kind": "GameConfig", "odd": 1})", "assets/c.json: odd: GameConfig has no such field"},
        {"assets/d.json", R"({"kind": "GameMain"})", "assets/d.json: kind: a GameMain is no asset"},
        {"assets/e.json", R"({"template": "e"})", "e.json needs itself"},
        {"assets/f.json", "{", "assets/f.json: parse error at line 1"},
        {"assets/F.json", "{}", "only letter case"},
        {"assets/ResSpriteMapping.json", R"({"list": [{"id": "x", "path": "y"}]})", "x: there is no Sprite \"y\""},
        {"builtin/scene/two.json", R"({"objects": [{"odd": 1}]})", "builtin/scene/two.json: objects[0].odd:"},
        {"scripts/Bad.lua", "\nlocal = 1", "scripts/Bad.lua:2:"},
        {"startup.json", R"({"abDown": 1})", "startup.json: "},
        {"assets/g.png", "\x89PNG\r\n\x1a\n", "assets/g.png: the picture is damaged"},
        {"assets/h.ogg", "OggS", "assets/h.ogg: this is no Ogg Vorbis file, or a damaged one"},
        {"assets/i.wav", "RIFF\x04\x01\x01\x01WAVE", "assets/i.wav: the WAV file has no \"fmt \" chunk"},
        {"assets/j.gltf", R"({"asset": {"version": "2.0"}, "scenes": [{"nodes": [3]}]})",
         "assets/j.gltf: index 3 is out of range"},
    };
    std::map<std::string, std::string> files;
    for (const auto& [path, bytes, message] : cases) files[path] = bytes;
    const ProgramResult result = Pack(files);
    EXPECT_EQ(result.status, 2);
    for (const auto& [path, bytes, message] : cases) EXPECT_THAT(result.output, HasSubstr(message));
    // Nothing was packed before in this test, so the folder can exist only if the failed run made
    // it.
    EXPECT_FALSE(std::filesystem::exists(out));
}

}  // namespace
