/*
 * Reads the command line, rejects combinations that make no sense, and then packs content, writes
 * an allow-list file, or does both. Errors from any depth arrive as exceptions in main, which
 * prints them and returns 2. The allow list is composed first but written last, so a bad record or
 * date stops the run before any file is written.
 */
#include <fmt/core.h>

#include "app/wiring.h"
#include "engine/base/error.h"
#include "engine/io/command_line.h"
#include "engine/io/files.h"
#include "engine/scene/application.h"
#include "pack/packer.h"

namespace {

void Run(int argc, char** argv) {
    PackOptions options;
    std::optional<int> packs;
    std::string testerRecord;
    std::string date;

    CommandLine line("vortmark-pack", "Checks a game's content and writes its packaged data folder.");
    line.Option("CONTENT", "DIR", options.content, "Content folders; a later one overrides an earlier one");
    line.Option("--out", "DIR", options.out, "The packaged data folder");
    line.Option("--asset-url", "URL", options.assetUrl, "Where DIR/android will be served");
    line.Option("--packs", "N", packs, "Also spreads the bundles over N password-protected packs");
    line.Option("--allow-list", "FILE", testerRecord, "Writes DIR/white, which applies this start-up record on --date");
    line.Option("--date", "YYYY-MM-DD", date, "The day on which the allow-list file holds");
    if (!line.Parse(argc, argv)) return;

    if (options.out.empty()) throw Error("name the folder to write with --out");
    if (options.content.empty() && testerRecord.empty()) throw Error("name at least one content folder");
    // Leaving the option out means no packs, while an explicit 0 is refused; the optional keeps
    // the two apart.
    if (packs.value_or(1) < 1) throw Error("--packs must be at least 1");
    if (testerRecord.empty() != date.empty()) throw Error("--allow-list and --date go together");
    options.packs = packs.value_or(0);

    const std::string allowList = date.empty() ? "" : ComposeAllowList(Files::Read(testerRecord), date);
    if (!options.content.empty()) {
        // Has to live until Pack returns, because Pack reads the merged settings back through the
        // running application.
        const Application application({.settings = ReadContentSettings(options.content)});
        ConnectFloors();
        Pack(options);
    }
    if (!allowList.empty()) Files::Write(options.out + "/white", allowList);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        Run(argc, argv);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 2;
    }
}
