#pragma once

namespace vordex {

// The state of the lock keys as the keyboard's indicators show it.
struct LockKeys {
  bool known = false;  // false where the platform cannot tell (no X11 keyboard extension)
  bool caps = false;
  bool num = false;
  bool scroll = false;
};

LockKeys ReadLockKeys();

}  // namespace vordex
