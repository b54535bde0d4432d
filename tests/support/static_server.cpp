/*
 * Starts nginx as a child process with a configuration written to a temporary folder, and kills it
 * on destruction. The constructor returns only once the server is listening, so a test can send
 * requests right away.
 */
#include "support/static_server.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "engine/base/error.h"
#include "engine/io/files.h"
#include "support/tcp_peer.h"

namespace {

// Doubled braces are literal ones for `fmt::format`; the three single pairs take the port, the
// root and the directives, in that order. Without a daemon or a master process, nginx stays in the
// forked process, the one that the destructor kills.
constexpr const char* kConfiguration = R"(
daemon off; master_process off; pid nginx.pid;
events {{}}
http {{
    log_format brief '$status $uri';
    access_log access.log brief;
    client_body_temp_path .; proxy_temp_path .; fastcgi_temp_path .; uwsgi_temp_path .; scgi_temp_path .;
    server {{ listen 127.0.0.1:{}; root "{}"; sendfile on; {} }}
}})";

}  // namespace

StaticServer::StaticServer(const std::string& root, const std::string& directives) {
    // The temporary peer finds a free port and closes it at the end of this statement, before
    // nginx binds it.
    const int port = TcpPeer().port();
    origin_ = fmt::format("http://127.0.0.1:{}", port);
    Files::Write(folder_ / "nginx.conf", fmt::format(kConfiguration, port, root, directives));

    process_ = fork();
    if (process_ < 0) throw Error("cannot start nginx");
    if (process_ == 0) {
        // A test that crashes leaves no server behind.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The `-p` prefix makes the relative paths of the configuration land in `folder_`.
        execl("/usr/sbin/nginx", "nginx", "-p", folder_.path().c_str(), "-c", "nginx.conf", "-e", "stderr", nullptr);
        // Reached only when `execl` fails. `_exit` skips the exit handlers and buffers copied from
        // the test process.
        _exit(1);
    }
    // It writes this file once it is listening.
    while (!Files::Exists(folder_ / "nginx.pid")) {
        // Anything but 0 means that the child is no longer running, so the file would never
        // appear.
        if (waitpid(process_, nullptr, WNOHANG) != 0) throw Error("nginx has not started");
        usleep(2000);
    }
}

StaticServer::~StaticServer() {
    kill(process_, SIGKILL);
    waitpid(process_, nullptr, 0);
}

std::string StaticServer::AccessLog() const { return Files::Read(folder_ / "access.log"); }
