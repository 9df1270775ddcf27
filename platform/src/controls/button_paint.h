// Drawing of the button kinds, apart from their input handling.
#pragma once

#include <string>

#include "platform/gdi.h"
#include "platform/types.h"

namespace platform::controls {

struct ButtonLook {
  std::u16string text;
  RECT client;
  bool pushed = false;
  bool checked = false;
  bool focused = false;
  bool enabled = true;
  bool isDefault = false;
};

// brush: the parent's answer to the colour request; hdc already holds its
// text colour and background mode.
void PaintPushButton(HDC hdc, const ButtonLook& look);
void PaintCheckBox(HDC hdc, HBRUSH brush, const ButtonLook& look);
void PaintGroupBox(HDC hdc, HBRUSH brush, const ButtonLook& look);

// The check box square for a client rectangle.
RECT CheckBoxSquare(const RECT& client);

}  // namespace platform::controls
