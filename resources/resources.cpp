/*
 * Provides the single start-up entry point, registering two strings itself and leaving menus,
 * dialogs and bitmaps to their own functions.
 */
#include "resources/resources.h"

#include "platform/resources.h"
#include "resources/bitmaps.h"

void RegisterBuiltInStrings() {
  platform::RegisterStringResource(IDS_APP_TITLE, u"Zorby");
  platform::RegisterStringResource(IDS_WINDOW_CLASS, u"ZORBY");
}

void RegisterBuiltInResources() {
  RegisterBuiltInStrings();
  RegisterBuiltInMenus();
  RegisterBuiltInDialogs();
  RegisterBuiltInBitmaps();
}
