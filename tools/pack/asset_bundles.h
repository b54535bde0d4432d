#pragma once

#include "pack/content.h"

/// The bundle of built-in resources, whose files can name only each other.
std::string PackBuiltIn(const FileSet& files, Problems& problems);

/// The bundles of `files` under the asset manager's names, with the bundle index, the sprite map and the
/// dependency manifest. Every file is really loaded, which checks it and shows what it needs.
FileSet PackAssets(const FileSet& files, Problems& problems);
