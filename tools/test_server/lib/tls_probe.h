// A TLS listener on 127.0.0.1 with a freshly made self-signed certificate, for proving that the
// clients check certificates: a client that verifies aborts the handshake, so the probe counts
// no completed handshake. A client that completed one gets a bare "HTTP/1.1 200 OK" reply.
#pragma once

#include <cstdint>
#include <memory>

namespace zv::testsrv {

class TlsProbe {
 public:
  TlsProbe();  // listens on an ephemeral port, on its own thread
  ~TlsProbe();
  TlsProbe(const TlsProbe&) = delete;
  TlsProbe& operator=(const TlsProbe&) = delete;

  uint16_t port() const;  // 0 when it could not start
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
