// Registration of the common control classes this module owns.
#pragma once

namespace platform::controls {

void RegisterListViewClass();
void RegisterTabControlClass();

}  // namespace platform::controls
