// The keys of the prompt dialogs: caption, labels, field limit, and the tag
// a failed label is reported with.
#pragma once

#include <string_view>

// The one-field prompt opened with a key: caption, label, the field's
// limit, and the tag a failed caption or label is reported with.
struct OneFieldKey {
  int key;
  std::u16string_view caption;
  std::u16string_view label;
  int limit;
  std::u16string_view tag;
};

// The two-field prompt opened with a key: caption, both labels and the tags
// they are reported with.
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
