// The line list of a view: oldest to newest, always ending with an empty tail.
#include "scrollback/line_store.h"

LineList::LineList() {
  ColorEdit_CreateLine(*this);
}

int ColorEdit_CreateLine(LineList& list) {
  LineNode& node = list.nodes.emplace_back();
  node.prev = list.tail;
  node.index = list.tail ? list.tail->index + 1 : 0;
  if (list.tail) list.tail->next = &node;
  list.tail = &node;
  if (!list.head) list.head = &node;
  return 1;
}

int ColorEdit_AddLine(LineList& list, std::u16string_view text, platform::COLORREF colour) {
  LineNode* node = list.tail;
  node->text.assign(text);
  node->colour = colour;
  return ColorEdit_CreateLine(list);
}

int ColorEdit_DeleteAllLines(LineList& list) {
  list.nodes.clear();
  list.head = nullptr;
  list.tail = nullptr;
  return 1;
}
