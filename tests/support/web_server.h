#pragma once

#include <httplib.h>

#include <memory>
#include <string>
#include <thread>

#include "support/paths.h"

/// A web server on a free loopback port. Its handlers run on threads of their own.
///
///     WebServer web([](httplib::Server& server) { server.Get("/a", ...); });
class WebServer {
public:
    enum class Scheme { Http, Https };

    explicit WebServer(const std::function<void(httplib::Server&)>& addRoutes, Scheme scheme = Scheme::Http);
    ~WebServer();

    std::string url(const std::string& path = {}) const { return origin_ + path; }
    /// The HTTPS server's own certificate, which nobody trusts until the setting `certificateFile` names it.
    std::string certificateFile() const { return folder_ / "certificate.pem"; }

private:
    TempFolder folder_;
    std::unique_ptr<httplib::Server> server_;
    std::string origin_;
    std::thread thread_;
};
