#pragma once

#include <string>

#include "support/paths.h"

/// nginx on a free loopback port, serving a folder for as long as this object lives.
class StaticServer {
public:
    /// `directives` go into its server block: "limit_rate 300k;".
    explicit StaticServer(const std::string& root, const std::string& directives = {});
    StaticServer(const StaticServer&) = delete;
    ~StaticServer();

    std::string url(const std::string& path = {}) const { return origin_ + path; }
    /// A line "status path" for each request that has ended.
    std::string AccessLog() const;

private:
    TempFolder folder_;
    std::string origin_;
    int process_ = 0;
};
