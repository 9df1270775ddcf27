// The result of deriving one of the client's window classes, reported the
// way each of them reports it.
#pragma once

#include <string_view>

#include "base/diag_log.h"
#include "platform/subclass.h"

// 1 when the class is there (registered now or before), else 0 after logging
// the step that failed with its tag; an empty tag is not logged.
inline int ReportClassRegistration(platform::DerivedClass::Result result, std::u16string_view caller,
                                   std::u16string_view noBaseTag, std::u16string_view notRegisteredTag) {
  using Result = platform::DerivedClass::Result;
  switch (result) {
    case Result::kRegistered:
    case Result::kAlreadyThere:
      return 1;
    case Result::kNoBase:
      if (!noBaseTag.empty()) LogError(noBaseTag, caller);
      return 0;
    case Result::kNotRegistered:
      if (!notRegisteredTag.empty()) LogError(notRegisteredTag, caller);
      return 0;
  }
  return 0;
}
