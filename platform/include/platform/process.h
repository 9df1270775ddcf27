// Starting another program. The handheld's browser, "iexplore", is the
// desktop's: its command line (a file or an address) is handed to the
// launcher as one argument, without a shell.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

struct PROCESS_INFORMATION {
  DWORD dwProcessId = 0;
  DWORD dwThreadId = 0;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;

// Only the browser is known; any other program fails with
// ERROR_FILE_NOT_FOUND, as does a launcher that cannot be started. Security
// attributes, environment, folder and start-up information are not used.
// The started program is reaped when it ends.
BOOL CreateProcess(LPCWSTR applicationName, LPCWSTR commandLine, const void* processAttributes,
                   const void* threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                   const void* environment, LPCWSTR currentDirectory, const void* startupInfo,
                   LPPROCESS_INFORMATION processInformation);

// The program that opens files and addresses in the desktop's browser,
// looked up in PATH; "xdg-open" unless changed (tests change it).
void SetBrowserLauncher(std::string program);

}  // namespace platform
