// Reading the store's text form: whatever a line holds, it is either read
// whole or skipped with a note.
#include <string>

#include "platform/textconv.h"
#include "services/registry_text.h"
#include "services/utf8_codec.h"

namespace platform::reg {

namespace {

using View = std::u16string_view;

// A position in one line of text. Peek gives 0 at the end, which matches no character the grammar
// looks for; Parser::Line refuses lines with a NUL, so 0 cannot be mistaken for content.
struct Cursor {
  View s;
  std::size_t pos = 0;
  bool AtEnd() const { return pos >= s.size(); }
  char16_t Peek() const { return AtEnd() ? 0 : s[pos]; }
  void SkipBlanks() {
    while (!AtEnd() && (s[pos] == u' ' || s[pos] == u'\t')) ++pos;
  }
  bool Take(char16_t c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }
};

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}

// Reads up to maxDigits hex digits (at least one).
bool ReadHex(Cursor& c, std::size_t maxDigits, unsigned long& value) {
  // Stops quietly at the first other character or at maxDigits. Callers that need an exact count
  // compare positions, and the others check what follows.
  std::size_t n = 0;
  value = 0;
  while (n < maxDigits && HexDigit(c.Peek()) >= 0) {
    value = value * 16 + static_cast<unsigned long>(HexDigit(c.Peek()));
    ++c.pos;
    ++n;
  }
  return n > 0;
}

// Called with the cursor just past a backslash and at least one character left.
bool ReadEscape(Cursor& c, std::u16string& out, const char*& why) {
  const char16_t e = c.Peek();
  ++c.pos;
  switch (e) {
    case u'\\':
      out.push_back(u'\\');
      return true;
    case u'"':
      out.push_back(u'"');
      return true;
    case u'n':
      out.push_back(u'\n');
      return true;
    case u'r':
      out.push_back(u'\r');
      return true;
    case u't':
      out.push_back(u'\t');
      return true;
    case u'u': {
      const std::size_t start = c.pos;
      unsigned long v = 0;
      if (ReadHex(c, 4, v) && c.pos - start == 4) {
        out.push_back(static_cast<char16_t>(v));
        return true;
      }
      break;
    }
    default:
      break;
  }
  why = "bad escape in text";
  return false;
}

// Appends to out and leaves the cursor just past the closing quote. The caller must pass why as
// null, since a reason already set would be kept when a line ends in a backslash.
bool ReadQuoted(Cursor& c, std::u16string& out, const char*& why) {
  if (!c.Take(u'"')) {
    why = "text must be in double quotes";
    return false;
  }
  while (!c.AtEnd()) {
    const char16_t ch = c.s[c.pos++];
    if (ch == u'"') return true;
    if (ch != u'\\') {
      out.push_back(ch);
    } else if (c.AtEnd() || !ReadEscape(c, out, why)) {
      if (c.AtEnd() && why == nullptr) why = "bad escape in text";
      return false;
    }
  }
  why = "text without its closing quote";
  return false;
}

bool OnlyBlanksLeft(Cursor& c) {
  c.SkipBlanks();
  return c.AtEnd();
}

// Low byte first, then a two-byte terminator: "A" becomes 41 00 00 00.
void AppendUnits(const std::u16string& text, std::vector<BYTE>& data) {
  for (char16_t u : text) {
    data.push_back(static_cast<BYTE>(u & 0xFF));
    data.push_back(static_cast<BYTE>(u >> 8));
  }
  data.push_back(0);
  data.push_back(0);
}

bool ReadHexBytes(Cursor& c, std::vector<BYTE>& data, const char*& why) {
  c.SkipBlanks();
  // An empty list is a value with no bytes. After a comma a byte must follow, so "01," is refused,
  // and so is a single digit.
  if (c.AtEnd()) return true;
  for (;;) {
    c.SkipBlanks();
    unsigned long b = 0;
    const std::size_t start = c.pos;
    if (!ReadHex(c, 2, b) || c.pos - start != 2) {
      why = "bad byte in hex list";
      return false;
    }
    data.push_back(static_cast<BYTE>(b));
    c.SkipBlanks();
    if (c.AtEnd()) return true;
    if (!c.Take(u',')) {
      why = "bad byte in hex list";
      return false;
    }
  }
}

// Parses the data after "=": type tag, ":" and the data in its form.
bool ReadData(Cursor& c, Value& v, const char*& why) {
  // The first colon ends the tag; colons inside quoted text come later and do not matter.
  const std::size_t colon = c.s.find(u':', c.pos);
  if (colon == View::npos) {
    why = "value without a type";
    return false;
  }
  const View tag = c.s.substr(c.pos, colon - c.pos);
  c.pos = colon + 1;
  if (tag == u"dword") {
    unsigned long d = 0;
    // One to eight digits fit 32 bits; a ninth is left over and fails the blank test.
    if (!ReadHex(c, 8, d) || !OnlyBlanksLeft(c)) {
      why = "bad dword";
      return false;
    }
    v.type = REG_DWORD;
    // Stored low byte first: 12345678 becomes 78 56 34 12.
    for (int i = 0; i < 4; ++i) v.data.push_back(static_cast<BYTE>((d >> (8 * i)) & 0xFF));
    return true;
  }
  // Either plain "sz" or "sz(N)", where N is the full data size in bytes, terminator included.
  // More than 4 characters means the brackets are not empty.
  if (tag == u"sz" || (tag.size() > 4 && tag.substr(0, 3) == u"sz(" && tag.back() == u')')) {
    std::u16string text;
    if (!ReadQuoted(c, text, why)) return false;
    if (!OnlyBlanksLeft(c)) {
      why = "text after the closing quote";
      return false;
    }
    v.type = REG_SZ;
    AppendUnits(text, v.data);
    if (tag == u"sz") return true;
    std::size_t size = 0;
    for (char16_t d : tag.substr(3, tag.size() - 4)) {
      // Testing the size before each further digit keeps the multiplication from overflowing on a
      // long number.
      if (d < u'0' || d > u'9' || size > kMaxValueBytes) {
        why = "bad size of text";
        return false;
      }
      size = size * 10 + (d - u'0');
    }
    // The size can only add padding: "A" takes 4 bytes, so sz(8) appends four zeros and sz(2) is
    // refused. It must be even because a character unit is two bytes.
    if (size < v.data.size() || size % 2 != 0 || size > kMaxValueBytes) {
      why = "bad size of text";
      return false;
    }
    v.data.resize(size, 0);
    return true;
  }
  if (tag == u"hex") {
    v.type = REG_BINARY;
    return ReadHexBytes(c, v.data, why);
  }
  if (tag.size() > 5 && tag.substr(0, 4) == u"hex(" && tag.back() == u')') {
    // The number between the brackets is itself hexadecimal: "hex(7)" has 6 characters, so one is
    // taken from position 4.
    Cursor t{tag.substr(4, tag.size() - 5)};
    unsigned long type = 0;
    if (!ReadHex(t, 8, type) || !t.AtEnd()) {
      why = "bad value type";
      return false;
    }
    v.type = static_cast<DWORD>(type);
    return ReadHexBytes(c, v.data, why);
  }
  why = "unknown value type";
  return false;
}

// Builds the tree line by line, remembering the key that class and value lines belong to. current_
// points into tree_, and making another key may move nodes, so it must be set afresh after each
// Make.
class Parser {
 public:
  Parser(std::vector<std::u16string>& problems) : problems_(problems) {}

  void Line(std::size_t number, std::string_view bytes) {
    number_ = number;
    if (bytes.size() > kMaxLineBytes) return Problem("line too long");
    std::u16string text;
    std::size_t invalid = 0;
    utf8::Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), true, text, &invalid);
    // The whole line is refused, so no replacement characters reach a stored name or value.
    if (invalid != 0 || bytes.find('\0') != std::string_view::npos) return Problem("not UTF-8 text");
    Cursor c{text};
    c.SkipBlanks();
    if (c.AtEnd() || c.Peek() == u';' || c.Peek() == u'#') return;
    if (c.Peek() == u'[') return Section(c);
    if (c.s.substr(c.pos, 6) == u"class=") return Class(c);
    if (c.Peek() == u'"') return ValueLine(c);
    Problem("not a key, class or value line");
  }

  Tree Take() { return std::move(tree_); }

 private:
  void Problem(const char* why) {
    problems_.push_back(u"line " + FromUtf8(std::to_string(number_)) + u": " + FromUtf8(why) + u"; skipped");
  }

  void Section(Cursor& c) {
    // Cleared first, so that after a bad key line the lines below it are skipped and not added to
    // the previous key.
    current_ = nullptr;
    View rest = c.s.substr(c.pos + 1);
    while (!rest.empty() && (rest.back() == u' ' || rest.back() == u'\t')) rest.remove_suffix(1);
    if (rest.empty() || rest.back() != u']') return Problem("key line without its closing bracket");
    rest.remove_suffix(1);
    // Without a backslash the whole text is the root's name and the path stays empty.
    const std::size_t slash = rest.find(u'\\');
    Root root;
    if (!ParseRootName(rest.substr(0, slash), &root)) return Problem("unknown root key");
    Path path;
    if (slash != View::npos && !SplitPath(rest.substr(slash + 1), path)) return Problem("bad key name");
    // A key line alone is enough for the key to exist, even with no values under it. A repeated
    // one continues the same key.
    current_ = Make(tree_, root, path, nullptr);
  }

  void Class(Cursor& c) {
    if (current_ == nullptr) return Problem("class outside a key");
    c.pos += 6;
    std::u16string keyClass;
    const char* why = nullptr;
    if (!ReadQuoted(c, keyClass, why)) return Problem(why);
    if (!OnlyBlanksLeft(c)) return Problem("text after the closing quote");
    current_->keyClass = std::move(keyClass);
  }

  void ValueLine(Cursor& c) {
    if (current_ == nullptr) return Problem("value outside a key");
    // Filled aside and stored at the end, so a line that fails halfway leaves the tree unchanged.
    Value v;
    const char* why = nullptr;
    if (!ReadQuoted(c, v.name, why)) return Problem(why);
    c.SkipBlanks();
    if (!c.Take(u'=')) return Problem("value name without \"=\"");
    c.SkipBlanks();
    if (!ReadData(c, v, why)) return Problem(why);
    // Needed for hex lists, which ReadHexBytes does not limit.
    if (v.data.size() > kMaxValueBytes) return Problem("value too large");
    // The later of two lines for one value wins and takes the earlier one's place in the order.
    if (Value* old = current_->FindValue(v.name)) {
      *old = std::move(v);
    } else {
      current_->values.push_back(std::move(v));
    }
  }

  std::vector<std::u16string>& problems_;
  Tree tree_;
  Node* current_ = nullptr;
  std::size_t number_ = 0;
};

}  // namespace

// Bad lines add a note to problems and parsing goes on, so a tree is returned whatever the text
// holds.
Tree Parse(std::string_view text, std::vector<std::u16string>& problems) {
  Parser parser(problems);
  std::size_t number = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    // The last line may lack a newline; start then passes the end and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are counted too, so the numbers in the notes match the text: in "a\n\nb" the
    // last line is 3.
    parser.Line(++number, line);
    start = end + 1;
  }
  return parser.Take();
}

}  // namespace platform::reg
