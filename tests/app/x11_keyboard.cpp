#include "x11_keyboard.h"

#include <QGuiApplication>

// The X11 headers come last: their macros clash with Qt's names.
#include <X11/XKBlib.h>

namespace vordex::testing {

bool SetCapsLock(bool on) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 == nullptr ? nullptr : x11->display();
  if (display == nullptr) return false;
  XkbLockModifiers(display, XkbUseCoreKbd, LockMask, on ? LockMask : 0);
  XSync(display, False);
  return true;
}

}  // namespace vordex::testing
