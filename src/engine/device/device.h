#pragma once

#include <string>

/// Facts about the machine that the program runs on.
namespace Device {

enum class Reachability { None, CarrierData, LocalArea };

/// Whether a network link is up. It says nothing of what can be reached over it.
Reachability NetworkReachability();
/// The two-letter code of the user's language; "en" when none is set.
std::string SystemLanguage();

/// 32 hexadecimal digits that stay the same on one machine for one package, and tell nothing about either.
std::string UniqueIdentifier();
std::string Model();
std::string Name();
std::string OperatingSystem();

}  // namespace Device
