/*
 * Holds one static AppState; a reset assigns over it in place, so references from App() stay
 * valid.
 */
#include "base/app_state.h"

namespace {
AppState g_app;
}

AppState& App() {
  return g_app;
}

void ResetAppState() {
  g_app = AppState{};
}
