#pragma once

#include <string>
#include <vector>

#include "engine/base/json.h"

struct PackOptions {
    /// A later folder overrides an earlier one, file by file.
    std::vector<std::string> content;
    std::string out;
    /// Where the folder "android" of `out` will be served.
    std::string assetUrl;
    /// Also spreads the bundles over this many password-protected packs.
    int packs = 0;
};

/// The folders' "settings.json", merged key by key.
Json ReadContentSettings(const std::vector<std::string>& content);

/// Writes the packaged data folder. It loads the content into the running application, which must have
/// every kind registered, and packs that application's settings. When the content is wrong it writes
/// nothing, and throws an error with one line for each problem.
void Pack(const PackOptions& options);

/// The tester allow-list file that applies `record`, a start-up record, on the day `date` ("yyyy-MM-dd").
std::string ComposeAllowList(const std::string& record, const std::string& date);
