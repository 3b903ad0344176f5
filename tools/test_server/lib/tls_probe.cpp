// The TLS probe: plain Asio and OpenSSL, no Beast.
#include "tools/test_server/lib/tls_probe.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <thread>
#include <utility>  // before Asio: C++20 needs it

#include "engine/util/log.h"

namespace zv::testsrv {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using error_code = boost::system::error_code;

namespace {

// A certificate for `host` (127.0.0.1 and localhost when empty) that no trust store knows.
bool install_self_signed(SSL_CTX* ctx, const std::string& host, std::string& pem) {
  std::string cn = host.empty() ? "127.0.0.1" : host;
  error_code not_ip;
  asio::ip::make_address(cn, not_ip);
  std::string alt_names =
      host.empty() ? "IP:127.0.0.1,DNS:localhost" : (not_ip ? "DNS:" : "IP:") + cn;
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* cert = X509_new();
  bool ok = key && cert;
  if (ok) {
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Validity starts an hour in the past, so a client whose clock runs slightly behind does not
    // find the certificate not yet valid; it ends 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* san =
        X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, alt_names.c_str());
    if (san) {
      // X509_add_ext stores a copy, so the extension built here still has to be freed.
      X509_add_ext(cert, san, -1);
      X509_EXTENSION_free(san);
    }
    ok = X509_sign(cert, key, EVP_sha256()) > 0 && SSL_CTX_use_certificate(ctx, cert) == 1 &&
         SSL_CTX_use_PrivateKey(ctx, key) == 1;
  }
  if (ok) {
    BIO* bio = BIO_new(BIO_s_mem());
    char* data = nullptr;
    if (bio && PEM_write_bio_X509(bio, cert) == 1) {
      // `data` points into the BIO's own memory, so the text must be copied into `pem` before
      // BIO_free.
      long n = BIO_get_mem_data(bio, &data);
      pem.assign(data, size_t(n));
    }
    BIO_free(bio);
  }
  // The context took its own references to the certificate and key, so these are released on
  // success too. Both calls accept null, which covers a failed allocation above.
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

}  // namespace

// `port` and `pem` are written before the thread starts and only read afterwards; the two counters
// change on the thread while callers read them, hence the atomics.
struct TlsProbe::Impl {
  asio::io_context ioc{1};
  asio::ssl::context ctx{asio::ssl::context::tls_server};
  tcp::acceptor acceptor{ioc};
  std::thread thread;
  uint16_t port = 0;
  std::string pem;
  std::atomic<int> started{0};
  std::atomic<int> completed{0};

  void accept_next() {
    acceptor.async_accept([this](error_code ec, tcp::socket socket) {
      // A failed accept is skipped and the next one armed; the loop ends only once the acceptor is
      // closed.
      if (!acceptor.is_open()) return;
      if (!ec) serve(std::move(socket));
      accept_next();
    });
  }

  void serve(tcp::socket socket) {
    using Stream = asio::ssl::stream<tcp::socket>;
    // The handlers below hold copies of this pointer, which keep the connection alive between
    // asynchronous steps. When a handshake fails, the last copy goes with the handler and the
    // socket closes.
    auto stream = std::make_shared<Stream>(std::move(socket), ctx);
    ++started;
    stream->async_handshake(asio::ssl::stream_base::server, [this, stream](error_code ec) {
      if (ec) return;
      ++completed;
      // Static because async_write keeps a pointer to the bytes, not a copy, and they must outlive
      // this handler.
      static const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
      asio::async_write(*stream, asio::buffer(reply), [stream](error_code, size_t) {
        error_code ignored;
        stream->lowest_layer().close(ignored);
      });
    });
  }
};

TlsProbe::TlsProbe(const std::string& cert_host) : impl_(std::make_unique<Impl>()) {
  Impl& im = *impl_;
  if (!install_self_signed(im.ctx.native_handle(), cert_host, im.pem)) {
    log_error("testsrv", "could not make a self-signed certificate");
    return;
  }
  error_code ec;
  tcp::endpoint ep(asio::ip::make_address_v4("127.0.0.1"), 0);
  im.acceptor.open(ep.protocol(), ec);
  if (!ec) im.acceptor.bind(ep, ec);
  if (!ec) im.acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    log_error("testsrv", "tls probe cannot listen: %s", ec.message().c_str());
    return;
  }
  im.port = im.acceptor.local_endpoint(ec).port();
  // The first accept is queued before the thread starts: run() returns at once when it has no
  // work.
  im.accept_next();
  im.thread = std::thread([&im] {
    try {
      im.ioc.run();
    } catch (const std::exception& e) {
      log_error("testsrv", "tls probe stopped: %s", e.what());
    }
  });
}

TlsProbe::~TlsProbe() {
  Impl& im = *impl_;
  // The join has to finish before `impl_` is destroyed, since the thread runs on its members.
  // After a failed start there is no thread to join.
  im.ioc.stop();
  if (im.thread.joinable()) im.thread.join();
}

uint16_t TlsProbe::port() const { return impl_->port; }
std::string TlsProbe::cert_pem() const { return impl_->pem; }
int TlsProbe::handshakes_started() const { return impl_->started; }
int TlsProbe::handshakes_completed() const { return impl_->completed; }

bool TlsProbe::handshake_without_verification() {
  asio::io_context ioc{1};
  asio::ssl::context ctx{asio::ssl::context::tls_client};
  ctx.set_verify_mode(asio::ssl::verify_none);
  asio::ssl::stream<tcp::socket> stream(ioc, ctx);
  bool done = false;
  // Stands as the result until a handler replaces it; if the three seconds run out first, `done`
  // is still false and the probe reports failure.
  error_code result = asio::error::timed_out;
  stream.lowest_layer().async_connect(
      tcp::endpoint(asio::ip::make_address_v4("127.0.0.1"), impl_->port), [&](error_code ec) {
        if (ec) {
          result = ec;
          done = true;
          return;
        }
        stream.async_handshake(asio::ssl::stream_base::client, [&](error_code ec) {
          result = ec;
          done = true;
        });
      });
  try {
    ioc.run_for(std::chrono::seconds(3));
  } catch (...) {
    return false;
  }
  return done && !result;
}

}  // namespace zv::testsrv
