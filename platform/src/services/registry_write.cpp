// Writing the store's text form.
#include <cstdio>

#include "platform/textconv.h"
#include "services/registry_text.h"

namespace platform::reg {

namespace {

// Ordinary characters collect in plain and are converted in runs; flush must come before each
// escape to keep the order of the text.
void AppendEscaped(std::u16string_view text, std::string& out) {
  std::u16string plain;
  auto flush = [&] {
    out += ToUtf8(plain);
    plain.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    const bool high = c >= 0xD800 && c <= 0xDBFF;
    const bool low = c >= 0xDC00 && c <= 0xDFFF;
    // A proper surrogate pair goes into the run as a whole, so that the conversion sees both
    // halves of the character.
    if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      plain.push_back(c);
      plain.push_back(text[++i]);
      continue;
    }
    const char* escape = nullptr;
    switch (c) {
      case u'\\':
        escape = "\\\\";
        break;
      case u'"':
        escape = "\\\"";
        break;
      case u'\n':
        escape = "\\n";
        break;
      case u'\r':
        escape = "\\r";
        break;
      case u'\t':
        escape = "\\t";
        break;
      default:
        break;
    }
    if (escape == nullptr && (c < 0x20 || c == 0x7F || high || low)) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
      flush();
      out += buf;
    } else if (escape != nullptr) {
      flush();
      out += escape;
    } else {
      plain.push_back(c);
    }
  }
  flush();
}

void AppendQuoted(std::u16string_view text, std::string& out) {
  out += '"';
  AppendEscaped(text, out);
  out += '"';
}

void AppendHex(const std::vector<BYTE>& data, std::string& out) {
  // Room for a comma, two digits and the terminator, exactly.
  char buf[4];
  for (std::size_t i = 0; i < data.size(); ++i) {
    std::snprintf(buf, sizeof buf, i == 0 ? "%02x" : ",%02x", data[i]);
    out += buf;
  }
}

// A string value reads back as text when it is UTF-16 text, a terminator
// and nothing but zeros after it.
bool AsText(const std::vector<BYTE>& data, std::u16string& text) {
  // UTF-16 needs whole units, and even empty text needs the two bytes of its terminator.
  if (data.size() < 2 || data.size() % 2 != 0) return false;
  std::size_t i = 0;
  for (; i + 1 < data.size(); i += 2) {
    // The low byte comes first: 61 00 is "a".
    const auto unit = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    if (unit == 0) break;
    text.push_back(unit);
  }
  // The data ended without a zero unit. Text already holds the characters then, and the caller
  // must ignore it.
  if (i + 1 >= data.size()) return false;
  // Bytes after the terminator that are not zero would be lost in the text form, so such a value
  // is written as hex.
  for (std::size_t j = i; j < data.size(); ++j) {
    if (data[j] != 0) return false;
  }
  return true;
}

// Picks the most readable form that still gives back type and bytes exactly. A type whose data
// does not fit its form falls through to hex: a REG_DWORD of 2 bytes becomes hex(4):.
void AppendData(const Value& v, std::string& out) {
  if (v.type == REG_DWORD && v.data.size() == 4) {
    // Bytes 2a 00 00 00 give dword:0000002a. The top byte is cast first because shifting it as an
    // int could reach the sign bit.
    const DWORD d = v.data[0] | (v.data[1] << 8) | (v.data[2] << 16) | (static_cast<DWORD>(v.data[3]) << 24);
    char buf[16];
    std::snprintf(buf, sizeof buf, "dword:%08x", d);
    out += buf;
    return;
  }
  std::u16string text;
  if (v.type == REG_SZ && AsText(v.data, text)) {
    // The size of the text with one terminator. "zorby42" needs (7 + 1) * 2 = 16 bytes; held in
    // 128 bytes it is written as sz(128): so that the padding comes back.
    const std::size_t natural = (text.size() + 1) * 2;
    out += natural == v.data.size() ? "sz:" : "sz(" + std::to_string(v.data.size()) + "):";
    AppendQuoted(text, out);
    return;
  }
  if (v.type == REG_BINARY) {
    out += "hex:";
  } else {
    char buf[20];
    std::snprintf(buf, sizeof buf, "hex(%x):", static_cast<unsigned>(v.type));
    out += buf;
  }
  AppendHex(v.data, out);
}

// Writes a key before its subkeys, each with its full path, so the lines need no nesting.
void AppendKey(const Node& node, const std::string& path, bool isRoot, std::string& out) {
  // A root always exists and needs no line when it has nothing of its own. Any other key gets its
  // line even when empty, or it would be gone after the next load.
  if (!isRoot || !node.values.empty() || !node.keyClass.empty()) {
    out += '[' + path + "]\n";
    if (!node.keyClass.empty()) {
      out += "class=";
      AppendQuoted(node.keyClass, out);
      out += '\n';
    }
    for (const Value& v : node.values) {
      AppendQuoted(v.name, out);
      out += '=';
      AppendData(v, out);
      out += '\n';
    }
  }
  for (const Node& child : node.subkeys) AppendKey(child, path + '\\' + ToUtf8(child.name), false, out);
}

}  // namespace

std::string Serialize(const Tree& tree) {
  std::string out = "; Zorby settings: UTF-8 text, one [key] line followed by its values.\n";
  for (std::size_t r = 0; r < kRootCount; ++r) {
    // The roots follow in the order of the Root enum, so an unchanged tree gives the same text
    // each time.
    AppendKey(tree.roots[r], ToUtf8(RootName(static_cast<Root>(r))), true, out);
  }
  return out;
}

}  // namespace platform::reg
