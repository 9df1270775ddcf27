// Editing and item-list rules of the basic controls, on plain strings.
#include <gtest/gtest.h>

#include "controls/edit_buffer.h"
#include "controls/item_list.h"

using platform::controls::EditBuffer;
using platform::controls::ItemList;

namespace {

// Tests the text and item rules behind the controls directly, with no window or message loop.
// EditBuffer cases start from a text with an anchor and a caret, apply an edit or a move, and
// check the text, the caret and the reported change. ItemList cases cover sorted adding, searching
// that wraps around, and index bounds. Text positions are UTF-16 units, so a surrogate pair takes
// two.
EditBuffer BufferWith(std::u16string_view text, std::size_t anchor, std::size_t caret) {
  EditBuffer b;
  b.SetText(text);
  b.SetSelection(anchor, caret);
  return b;
}

}  // namespace

TEST(EditBuffer, TypingReplacesSelectionAndMovesCaret) {
  EditBuffer b = BufferWith(u"hello world", 6, 11);
  // "world" at 6 to 11 is replaced by five characters, so the caret ends at 6 + 5 = 11.
  EXPECT_TRUE(b.ReplaceSelection(u"there").changed);
  EXPECT_EQ(b.Text(), u"hello there");
  EXPECT_EQ(b.Caret(), 11u);
  EXPECT_FALSE(b.HasSelection());
}

TEST(EditBuffer, PastedLineBreaksAreDropped) {
  EditBuffer b;
  b.ReplaceSelection(u"one\r\ntwo\nthree\r");
  EXPECT_EQ(b.Text(), u"onetwothree");
  b.SetText(u"a\nb");
  EXPECT_EQ(b.Text(), u"ab");
}

TEST(EditBuffer, LimitCutsInsertionAndReportsIt) {
  struct Case {
    std::u16string start;
    std::size_t selFrom, selTo, limit;
    std::u16string insert, expect;
    bool truncated;
  } cases[] = {
      {u"abc", 3, 3, 5, u"defg", u"abcde", true},
      {u"abc", 0, 3, 3, u"xyz", u"xyz", false},      // the selection makes room
      {u"abcde", 5, 5, 5, u"f", u"abcde", true},     // full: nothing goes in
      {u"ab", 2, 2, 3, u"\U0001F600", u"ab", true},  // half a pair never stays
      {u"ab", 2, 2, 4, u"\U0001F600", u"ab\U0001F600", false},
  };
  // Room is the limit less what remains after the selection is removed: "abc" under a limit of 5
  // takes "de" of "defg". With one unit free, a pair is refused whole and still counts as
  // truncated.
  for (const auto& c : cases) {
    EditBuffer b = BufferWith(c.start, c.selFrom, c.selTo);
    b.SetLimit(c.limit);
    EditBuffer::Change ch = b.ReplaceSelection(c.insert);
    EXPECT_EQ(b.Text(), c.expect);
    EXPECT_EQ(ch.truncated, c.truncated);
  }
}

TEST(EditBuffer, DeletionTakesSelectionOrOneCharacter) {
  EditBuffer b = BufferWith(u"a\U0001F600b", 3, 3);
  b.DeleteBackward();  // the pair goes as one
  EXPECT_EQ(b.Text(), u"ab");
  EXPECT_EQ(b.Caret(), 1u);
  b.DeleteForward();
  EXPECT_EQ(b.Text(), u"a");
  // The caret is at the end, so there is nothing to delete and no change is reported.
  EXPECT_FALSE(b.DeleteForward().changed);
  // The anchor lies after the caret. Deleting takes "bcd" either way round and leaves the caret at
  // the lower end.
  b = BufferWith(u"abcdef", 4, 1);
  b.DeleteBackward();
  EXPECT_EQ(b.Text(), u"aef");
  EXPECT_EQ(b.Caret(), 1u);
}

TEST(EditBuffer, ExtendingSelectionKeepsAnchor) {
  EditBuffer b = BufferWith(u"one two three", 4, 4);
  // The next word begins at 8, so the selection takes in the space after "two".
  b.MoveCaret(b.NextWord(b.Caret()), true);
  EXPECT_EQ(b.SelectedText(), u"two ");
  // The caret crosses the fixed anchor at 4, so the selection flips to the text before it.
  b.MoveCaret(0, true);
  EXPECT_EQ(b.SelectedText(), u"one ");
  EXPECT_EQ(b.Anchor(), 4u);
  b.MoveCaret(b.Length(), false);
  EXPECT_FALSE(b.HasSelection());
  EXPECT_EQ(b.PrevWord(b.Caret()), 8u);
}

TEST(ItemList, SortedAddIgnoresCaseAndKeepsArrivalOfEquals) {
  ItemList items;
  // The later "bravo" equals "Bravo" when case is ignored, so it goes in behind it.
  for (auto t : {u"delta", u"Bravo", u"alpha", u"charlie", u"bravo"}) items.Add(t, true);
  std::u16string order;
  for (int i = 0; i < items.Count(); ++i) order += items.At(i).text + u",";
  EXPECT_EQ(order, u"alpha,Bravo,bravo,charlie,delta,");
  // An unsorted add appends after the five items and returns the new index.
  EXPECT_EQ(items.Add(u"zulu", false), 5);
}

TEST(ItemList, FindsWrapAroundFromStart) {
  ItemList items;
  for (auto t : {u"#linux", u"#Lisp", u"#lua", u"#linux-dev"}) items.Add(t, false);
  struct Case {
    int after;
    std::u16string text;
    bool exact;
    int expect;
  } cases[] = {
      {-1, u"#li", false, 0},  {0, u"#li", false, 1},    {1, u"#LI", false, 3},
      {3, u"#li", false, 0},   {-1, u"#LINUX", true, 0}, {0, u"#linux", true, 0},  // wraps back to itself
      {-1, u"#lin", true, -1}, {-1, u"", false, 0},      {-1, u"#python", false, -1},
  };
  // A search starts at after + 1, wraps at the end and tries the item at after last. From 1, "#LI"
  // skips "#lua" and finds item 3; from 3 it wraps to item 0.
  for (const auto& c : cases) {
    int got = c.exact ? items.FindExact(c.after, c.text) : items.FindPrefix(c.after, c.text);
    EXPECT_EQ(got, c.expect) << std::string(c.text.begin(), c.text.end()) << " after " << c.after;
  }
}

TEST(ItemList, InsertDeleteBounds) {
  ItemList items;
  // The list is empty, so index 1 is past the end and refused, while -1 means append.
  EXPECT_EQ(items.Insert(1, u"x"), ItemList::kNone);
  EXPECT_EQ(items.Insert(-1, u"a"), 0);
  EXPECT_EQ(items.Insert(0, u"b"), 0);
  EXPECT_EQ(items.At(1).text, u"a");
  EXPECT_EQ(items.Delete(2), ItemList::kNone);
  // Returns the number of items left, which makes index 1 invalid for the SetData call that
  // follows.
  EXPECT_EQ(items.Delete(0), 1);
  EXPECT_FALSE(items.SetData(1, 7));
  EXPECT_TRUE(items.SetData(0, 7));
  EXPECT_EQ(items.At(0).data, 7);
}
