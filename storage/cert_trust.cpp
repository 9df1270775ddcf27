// The trusted certificates' file: "host TAB port TAB fingerprint" lines.
#include "storage/cert_trust.h"

#include <vector>

#include "base/diag_log.h"
#include "platform/error.h"
#include "platform/files.h"
#include "storage/config.h"
#include "storage/file_text.h"

using namespace platform;

namespace {

// Thousands of servers at most; a larger file is read up to here.
constexpr std::size_t kFileLimit = 1024 * 1024;

struct Entry {
  std::string host;
  int port = 0;
  std::string fingerprint;
};

std::u16string FilePath() {
  return RegCzytajInstallDir() + u"certs.txt";
}

// Host names are compared without case, as DNS does.
std::string Folded(std::string_view host) {
  std::string out(host);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

// A field of the file: no TAB or line break can split its line.
bool Clean(std::string_view text) {
  return !text.empty() && text.find_first_of("\t\r\n") == std::string_view::npos;
}

bool ParsePort(std::string_view text, int& port) {
  if (text.empty() || text.size() > 5) return false;
  port = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port >= 1 && port <= 65535;
}

// Lines that do not read as an entry are skipped (and dropped on the next write).
std::vector<Entry> Parse(std::string_view text) {
  std::vector<Entry> entries;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t tab1 = line.find('\t');
    const std::size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
    if (tab2 == std::string_view::npos) continue;
    Entry e;
    e.host = Folded(line.substr(0, tab1));
    e.fingerprint = std::string(line.substr(tab2 + 1));
    if (e.host.empty() || e.fingerprint.empty() || !ParsePort(line.substr(tab1 + 1, tab2 - tab1 - 1), e.port))
      continue;
    entries.push_back(std::move(e));
  }
  return entries;
}

// False when the file exists but cannot be read.
bool ReadEntries(std::vector<Entry>& out, std::u16string_view caller) {
  out.clear();
  const std::u16string path = FilePath();
  if (GetFileAttributes(path.c_str()) == INVALID_FILE_ATTRIBUTES) return true;  // nothing trusted yet
  std::string text;
  if (!ReadWholeFile(path, OPEN_EXISTING, FILE_FLAG_OWNER_ONLY, kFileLimit, caller, text)) return false;
  out = Parse(text);
  return true;
}

}  // namespace

CertTrust CertSprawdz(std::string_view host, int port, std::string_view fingerprint) {
  std::vector<Entry> entries;
  // An unreadable file trusts nothing: the user is asked again.
  if (!ReadEntries(entries, u"CertSprawdz")) return CertTrust::Unknown;
  const std::string key = Folded(host);
  for (const Entry& e : entries) {
    if (e.host == key && e.port == port)
      return e.fingerprint == fingerprint ? CertTrust::Same : CertTrust::Changed;
  }
  return CertTrust::Unknown;
}

bool CertZapamietaj(std::string_view host, int port, std::string_view fingerprint) {
  if (!Clean(host) || !Clean(fingerprint) || port < 1 || port > 65535) {
    LogErrorCode(ERROR_INVALID_DATA, u"certs.txt entry", u"CertZapamietaj");
    return false;
  }
  std::vector<Entry> entries;
  if (!ReadEntries(entries, u"CertZapamietaj")) return false;
  const std::string key = Folded(host);
  std::erase_if(entries, [&](const Entry& e) { return e.host == key && e.port == port; });
  entries.push_back(Entry{key, port, std::string(fingerprint)});
  std::string bytes;
  for (const Entry& e : entries)
    bytes += e.host + '\t' + std::to_string(e.port) + '\t' + e.fingerprint + "\r\n";
  if (!ReplaceFileAtomically(FilePath(), bytes, FileAccessMode::OwnerOnly)) {
    LogError(u"ReplaceFileAtomically", u"CertZapamietaj");
    return false;
  }
  return true;
}
