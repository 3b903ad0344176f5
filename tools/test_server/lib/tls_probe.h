// A TLS listener on 127.0.0.1 with a freshly made self-signed certificate, for proving that the
// clients check certificates: a client that verifies aborts the handshake, so the probe counts
// no completed handshake. A client that completed one gets a bare "HTTP/1.1 200 OK" reply.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace zv::testsrv {

class TlsProbe {
 public:
  // Listens on an ephemeral port, on its own thread, with a certificate naming `cert_host` (an IP
  // address or a DNS name); the default names 127.0.0.1 and localhost.
  explicit TlsProbe(const std::string& cert_host = "");
  ~TlsProbe();
  TlsProbe(const TlsProbe&) = delete;
  TlsProbe& operator=(const TlsProbe&) = delete;

  uint16_t port() const;  // 0 when it could not start
  // The certificate as PEM, for a test that makes clients trust it (SSL_CERT_FILE).
  std::string cert_pem() const;
  int handshakes_started() const;
  int handshakes_completed() const;
  // Connects without checking the certificate (blocking, with a short time-out): true when the
  // handshake completes, which shows that the probe itself works.
  bool handshake_without_verification();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zv::testsrv
