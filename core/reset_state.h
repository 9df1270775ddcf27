// Every piece of the client's process-wide state back to how a fresh start
// finds it, for a test or harness that runs the client many times in one
// process. Windows, the settings store and the platform are left alone.
#pragma once

void ResetApplicationState();
