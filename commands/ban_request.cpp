/*
 * Keeps one request object, built on first use, for every caller.
 */
#include "commands/ban_request.h"

BanRequest& Bans() {
  static BanRequest request;
  return request;
}
