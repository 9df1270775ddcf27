/*
 * Holds the one shared table of menu procedures, null until filled.
 */
#include "display/context_menus.h"

DisplayMenus& DisplayMenuProcs() {
  static DisplayMenus procs;
  return procs;
}
