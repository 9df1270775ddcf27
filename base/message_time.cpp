/*
 * Holds one optional local time that LineStamp() prefers to the clock; each scope saves the
 * previous state and restores it, so scopes nest.
 */
#include "base/message_time.h"

#include "base/diag_log.h"

using namespace platform;

namespace {

bool g_hasTime = false;
SYSTEMTIME g_time;

}  // namespace

MessageTimeScope::MessageTimeScope(const SYSTEMTIME& local) : hadOuter_(g_hasTime), outer_(g_time) {
  g_hasTime = true;
  g_time = local;
}

MessageTimeScope::~MessageTimeScope() {
  g_hasTime = hadOuter_;
  g_time = outer_;
}

std::u16string LineStamp() {
  return g_hasTime ? CzasStempel(g_time) : CzasStempel();
}
