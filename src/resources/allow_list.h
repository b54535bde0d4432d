#pragma once

#include <string>
#include <string_view>

/// The tester allow-list file: a start-up record that can only be read on one day, given as "yyyy-MM-dd".
/// It keeps a stale file from applying; it keeps nothing secret.
namespace AllowList {

std::string Scramble(std::string_view text, std::string_view date);
std::string Unscramble(std::string_view text, std::string_view date);

}  // namespace AllowList
