#include "support/web_server.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include "engine/base/error.h"

namespace {

template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

std::unique_ptr<httplib::Server> MakeHttpsServer(const std::string& certificateFile) {
    constexpr long kDay = 24 * 60 * 60;
    const Owned<EVP_PKEY> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"), EVP_PKEY_free);
    const Owned<X509> certificate(X509_new(), X509_free);
    X509* fields = certificate.get();
    X509_set_version(fields, X509_VERSION_3);
    X509_gmtime_adj(X509_getm_notBefore(fields), -kDay);
    X509_gmtime_adj(X509_getm_notAfter(fields), kDay);
    X509_NAME* name = X509_get_subject_name(fields);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const uint8_t*>("loopback"), -1, -1, 0);
    X509_set_issuer_name(fields, name);
    // A client that checks the host compares an IP address with the alternative names, not with
    // the CN, so `loopback` alone would not match 127.0.0.1.
    const Owned<X509_EXTENSION> address(X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1"),
                                        X509_EXTENSION_free);
    X509_add_ext(fields, address.get(), -1);
    X509_set_pubkey(fields, key.get());
    // The signature covers the fields as they stand, so it has to follow the last change to them.
    X509_sign(fields, key.get(), EVP_sha256());

    const Owned<BIO> file(BIO_new_file(certificateFile.c_str(), "w"), BIO_free_all);
    PEM_write_bio_X509(file.get(), fields);
    return std::make_unique<httplib::SSLServer>(fields, key.get());
}

}  // namespace

WebServer::WebServer(const std::function<void(httplib::Server&)>& addRoutes, Scheme scheme)
    : server_(scheme == Scheme::Https ? MakeHttpsServer(certificateFile()) : std::make_unique<httplib::Server>()) {
    // A connection that is kept open would hold up the server's end.
    server_->set_keep_alive_max_count(1);
    addRoutes(*server_);
    const int port = server_->bind_to_any_port("127.0.0.1");
    if (port < 0) throw Error("no loopback port is free");
    origin_ = fmt::format("{}://127.0.0.1:{}", scheme == Scheme::Https ? "https" : "http", port);
    // The port is bound and `origin_` set before the thread starts. The wait below lets a caller
    // connect at once, and `stop()` meets a server that is already running.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

WebServer::~WebServer() {
    server_->stop();
    thread_.join();
}
