// "certs.txt": the TLS certificates the user chose to trust, one per server
// (host and port) by its SHA-256 fingerprint. Readable by its owner only and
// rewritten atomically.
#pragma once

#include <string>
#include <string_view>

enum class CertTrust {
  Unknown,  // nothing remembered for this host and port
  Same,     // the remembered certificate
  Changed,  // another certificate than the one remembered
};

// What is remembered of host:port against the fingerprint now presented.
CertTrust CertSprawdz(std::string_view host, int port, std::string_view fingerprint);
// Remembers fingerprint for host:port in place of any earlier one; false
// when the file cannot be written (reported to the diagnostic log).
bool CertZapamietaj(std::string_view host, int port, std::string_view fingerprint);
