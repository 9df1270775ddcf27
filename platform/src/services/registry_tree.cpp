/*
 * Finds, checks and creates keys in the in-memory settings tree. SplitPath turns a path into
 * checked parts, and Find and Make walk those parts down from a root, one Child lookup per level.
 * Names match without regard to case, and the nodes live by value in vectors, so a returned
 * pointer lasts only until its vector grows or the tree is replaced.
 */
#include "services/registry_tree.h"

#include "platform/textcase.h"

namespace platform::reg {

namespace {

// A linear search; the first match wins. Null when no name matches.
template <typename Item>
Item* FindByName(std::vector<Item>& items, std::u16string_view name) {
  for (Item& item : items) {
    if (CompareNoCase(item.name, name) == 0) return &item;
  }
  return nullptr;
}

}  // namespace

Node* Node::Child(std::u16string_view childName) {
  return FindByName(subkeys, childName);
}
const Node* Node::Child(std::u16string_view childName) const {
  // The cast only shares the search: the other overload changes nothing.
  return const_cast<Node*>(this)->Child(childName);
}
Value* Node::FindValue(std::u16string_view valueName) {
  return FindByName(values, valueName);
}
const Value* Node::FindValue(std::u16string_view valueName) const {
  return const_cast<Node*>(this)->FindValue(valueName);
}

Tree::Tree() {
  roots[kMachine].name = RootName(kMachine);
  roots[kUser].name = RootName(kUser);
}

std::u16string_view RootName(Root root) {
  return root == kMachine ? u"HKEY_LOCAL_MACHINE" : u"HKEY_CURRENT_USER";
}

// On false *root is left as it was.
bool ParseRootName(std::u16string_view name, Root* root) {
  if (CompareNoCase(name, u"HKEY_LOCAL_MACHINE") == 0 || CompareNoCase(name, u"HKLM") == 0) {
    *root = kMachine;
    return true;
  }
  if (CompareNoCase(name, u"HKEY_CURRENT_USER") == 0 || CompareNoCase(name, u"HKCU") == 0) {
    *root = kUser;
    return true;
  }
  return false;
}

bool ValidKeyName(std::u16string_view name) {
  if (name.empty()) return false;
  for (char16_t c : name) {
    // Surrogates are refused even in proper pairs. Backslash separates the parts of a path, and
    // the writer puts key names into the [key] line without escapes, so control characters must
    // not get in.
    if (c < 0x20 || c == 0x7F || c == u'\\' || (c >= 0xD800 && c <= 0xDFFF)) return false;
  }
  return true;
}

// Parts are added to out, which is not cleared first; after false it holds the parts before the
// bad one. For "\a\\b" the result is a, b, and an empty path gives no parts.
bool SplitPath(std::u16string_view path, Path& out) {
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find(u'\\', start);
    if (end == std::u16string_view::npos) end = path.size();
    const std::u16string_view part = path.substr(start, end - start);
    if (!part.empty()) {
      if (!ValidKeyName(part)) return false;
      out.emplace_back(part);
    }
    start = end + 1;
  }
  return true;
}

// An empty path yields the root itself.
Node* Find(Tree& tree, Root root, const Path& path) {
  Node* node = &tree.roots[root];
  for (const auto& part : path) {
    node = node->Child(part);
    if (node == nullptr) return nullptr;
  }
  return node;
}

const Node* Find(const Tree& tree, Root root, const Path& path) {
  return Find(const_cast<Tree&>(tree), root, path);
}

// Does not check the names, so path should come from SplitPath. With SOFTWARE present,
// SOFTWARE\A\B adds 2 to *created, which is not reset here and may be null. A key that exists
// keeps the spelling it was made with.
Node* Make(Tree& tree, Root root, const Path& path, std::size_t* created) {
  Node* node = &tree.roots[root];
  for (const auto& part : path) {
    Node* child = node->Child(part);
    if (child == nullptr) {
      // Growing the vector may move the sibling nodes, so the pointer is taken after the push and
      // earlier pointers to siblings no longer hold.
      node->subkeys.push_back(Node{});
      child = &node->subkeys.back();
      child->name = part;
      if (created) ++*created;
    }
    node = child;
  }
  return node;
}

}  // namespace platform::reg
