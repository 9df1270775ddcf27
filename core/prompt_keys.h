// The keys of the prompt dialogs: caption, labels, field limit, and the tag
// a failed label is reported with.
#pragma once

#include <string_view>

struct OneFieldKey {
  int key;
  std::u16string_view caption;
  std::u16string_view label;
  int limit;
  std::u16string_view tag;
};

struct TwoFieldKey {
  int key;
  std::u16string_view caption;
  std::u16string_view label1;
  std::u16string_view label2;
  std::u16string_view tag1;
  std::u16string_view tag2;
};

// Null for a key without a row.
const OneFieldKey* FindOneFieldKey(int key);
const TwoFieldKey* FindTwoFieldKey(int key);
