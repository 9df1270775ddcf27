// The settings store in memory: a tree of keys, copied whole for every
// change so that a change that cannot be saved leaves nothing behind.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

namespace platform::reg {

struct Value {
  std::u16string name;
  DWORD type = 0;
  std::vector<BYTE> data;
};

struct Node {
  std::u16string name;
  std::u16string keyClass;
  std::vector<Value> values;  // in the order first set
  std::vector<Node> subkeys;  // in the order created

  Node* Child(std::u16string_view childName);
  const Node* Child(std::u16string_view childName) const;
  Value* FindValue(std::u16string_view valueName);
  const Value* FindValue(std::u16string_view valueName) const;
};

using Path = std::vector<std::u16string>;

enum Root : std::size_t { kMachine = 0, kUser = 1, kRootCount = 2 };

struct Tree {
  std::array<Node, kRootCount> roots;
  Tree();
};

// The root's name as it appears in the file.
std::u16string_view RootName(Root root);
// Recognises a root's name (also the short forms HKLM and HKCU).
bool ParseRootName(std::u16string_view name, Root* root);

// Splits a key path at "\"; empty parts are dropped. False when a part
// holds a character a key name cannot have (a control character).
bool SplitPath(std::u16string_view path, Path& out);
bool ValidKeyName(std::u16string_view name);

const Node* Find(const Tree& tree, Root root, const Path& path);
Node* Find(Tree& tree, Root root, const Path& path);
// Finds or makes the key; *created counts the keys it made.
Node* Make(Tree& tree, Root root, const Path& path, std::size_t* created);

// The largest value the store takes, so that no line of the file grows past
// what the reader accepts.
constexpr std::size_t kMaxValueBytes = 256 * 1024;
constexpr std::size_t kMaxLineBytes = 1024 * 1024;

}  // namespace platform::reg
