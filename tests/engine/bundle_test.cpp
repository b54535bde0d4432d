#include <filesystem>

#include "engine/assets/bundle.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/io/files.h"
#include "engine/io/zip.h"
#include "engine/scene/scene_object.h"
#include "support/game_test.h"

namespace {

using BundleTest = GameTest;

std::vector<std::string> ReadAll(const std::string& container) {
    const BundleFile file(BundleFile::InMemory{container});
    std::vector<std::string> contents;
    for (size_t i = 0; i < file.paths().size(); ++i) contents.push_back(file.paths()[i] + "=" + file.Read(i));
    return contents;
}

TEST(BundleFileTest, NoCutOrAlteredByteGivesWrongContent) {
    const std::string good = BundleFile::Compose({{"a.txt", "first"}, {"empty", ""}, {"b/c", std::string(70000, 'x')}});
    const std::vector<std::string> original = ReadAll(good);
    ASSERT_EQ(original, (std::vector<std::string>{"a.txt=first", "empty=", "b/c=" + std::string(70000, 'x')}));

    EXPECT_THROW(ReadAll(good + "x"), Error);
    for (size_t at = 0; at < good.size(); ++at) {
        EXPECT_THROW(ReadAll(good.substr(0, at)), Error) << at;
        for (int bit = 0; bit < 8; ++bit) {
            std::string altered = good;
            altered[at] = static_cast<char>(altered[at] ^ 1 << bit);
            // A few bits of a compressed block's heading mean nothing.
            ErrorOf([&] { EXPECT_TRUE(ReadAll(altered) == original) << at; });
        }
    }
}

TEST_F(BundleTest, ALargeBundleIsReadFileByFileAndMayShrinkWhileOpen) {
    std::string noise;
    for (uint32_t state = 1; noise.size() < 200000;) noise += static_cast<char>((state = state * 1664525 + 1) >> 24);
    const std::string path = writable / "large";
    Files::Write(path, BundleFile::Compose({{"noise.bin", noise}}));

    const Ref<Bundle> bundle = Bundle::Open(path);
    EXPECT_TRUE(bundle->Read(0) == noise);
    std::filesystem::resize_file(path, 1000);
    EXPECT_THAT(ErrorOf([&] { bundle->Read(0); }), HasSubstr("cannot read noise.bin"));
    EXPECT_FALSE(Bundle::Open(path));
    EXPECT_FALSE(Bundle::Open(writable.path()));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot open the bundle"), HasSubstr("cannot open the bundle")));
}

TEST_F(BundleTest, CyclesAndEndlessChainsAreRefused) {
    std::vector<PackedFile> files{{"a.json", R"({"template": "b"})"}, {"b.json", R"({"template": "a"})"}};
    for (int i = 0; i < 500; ++i)
        files.push_back({fmt::format("{}.json", i), fmt::format(R"({{"template": "{}"}})", i + 1)});
    Files::Write(writable / "bundle", BundleFile::Compose(files));
    const Ref<Bundle> bundle = Bundle::Open(writable / "bundle");
    EXPECT_THAT(ErrorOf([&] { bundle->Load(KindOf<SceneObject>(), "a"); }), HasSubstr("cycle"));
    EXPECT_THAT(ErrorOf([&] { bundle->Load(KindOf<SceneObject>(), "0"); }), HasSubstr("chain"));

    Files::Write(writable / "main", BundleFile::Compose({{"manifest.json", R"({"a": ["b", "a"]})"}}));
    EXPECT_FALSE(BundleManifest::Read(writable / "main"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("a depends on itself")));
}

TEST(ZipTest, UnpacksOnlyWithThePasswordAndOnlyIntoItsFolder) {
    const TempFolder folder;
    const std::string archive = Zip::Compose({{"a", "one"}, {"deep/b", "two"}}, "qurim");
    for (const char* wrong : {"", "other"}) EXPECT_THROW(Zip::Extract(AsBytes(archive), folder.path(), wrong), Error);
    EXPECT_THROW(Zip::Extract(AsBytes(archive.substr(0, 90)), folder.path(), "qurim"), Error);
    for (const std::string& path :
         {std::string("../out"), std::string("a/../../out"), std::string("..\\out"), folder / "out"}) {
        EXPECT_THAT(ErrorOf([&] {
                        Zip::Extract(AsBytes(Zip::Compose({{path, "x"}}, "")), folder / "in", "");
                    }),
                    HasSubstr("leads out"));
    }
    EXPECT_THAT(Files::List(folder.path()), IsEmpty());

    int entries = 0;
    Zip::Extract(AsBytes(archive), folder.path(), "qurim", [&](int64_t size) { entries += size > 0; });
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(Files::Read(folder / "deep/b"), "two");
}

}  // namespace
