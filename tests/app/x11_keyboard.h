#pragma once

namespace vordex::testing {

// Locks or unlocks Caps Lock on the X11 display the application uses; false
// where the platform is not X11.
bool SetCapsLock(bool on);

}  // namespace vordex::testing
