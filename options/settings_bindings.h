// Which control of the "Settings" pages shows which check-box or text
// setting: the one table the pages' loaders and savers walk.
#pragma once

#include <span>
#include <string_view>

#include "options/options_dialog.h"
#include "platform/types.h"

enum class BindingKind {
  Check,  // a DWORD that is the box's state, 0 or 1
  Text,   // a string value shown in an edit field
};

struct SettingBinding {
  OptionsPage page;
  std::u16string_view value;
  int control;
  BindingKind kind;
  // Text only: the read buffer in bytes, which is also the data length written;
  platform::DWORD readBytes = 0;
  // the characters the field accepts;
  int limit = 0;
  // and the characters taken from the field when saving.
  int savedChars = 0;
};

// In page order, and within a page in the order the values are read.
std::span<const SettingBinding> SettingBindings();
