// A group of registry writes saved together.
#include "platform/registry.h"
#include "services/registry_store.h"

namespace platform {

RegistryWriteBatch::RegistryWriteBatch() {
  reg::Store::Instance().BeginBatch();
}

RegistryWriteBatch::~RegistryWriteBatch() {
  Commit();
}

LONG RegistryWriteBatch::Commit() {
  if (!committed_) {
    committed_ = true;
    result_ = reg::Store::Instance().EndBatch();
  }
  return result_;
}

}  // namespace platform
