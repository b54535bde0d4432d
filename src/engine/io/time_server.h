#pragma once

#include <string>

/// Asks the NTP server at "host" or "host:port" by how many seconds its clock is ahead of this
/// machine's. It blocks for up to a few seconds, so it is work for a `Job`. Throws when no usable answer comes.
double AskTimeServer(const std::string& address);
