/*
 * Reads the Caps, Num and Scroll Lock states from the X keyboard extension's named indicators.
 * Without an X11 display or the extension, it returns a LockKeys with known left false and every
 * lock off.
 */
#include "app/lock_keys.h"

#include <QGuiApplication>

// The X11 headers come last: their macros clash with Qt's names.
#include <X11/XKBlib.h>

namespace vordex {
namespace {

bool IndicatorOn(Display* display, const char* name) {
  // With only_if_exists set, a name the server has never seen yields no atom, so the indicator
  // counts as off.
  const Atom atom = XInternAtom(display, name, True);
  if (atom == 0) return false;
  Bool on = False;
  if (!XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr)) return false;
  return on != False;
}

}  // namespace

LockKeys ReadLockKeys() {
  LockKeys keys;
  // Off X11, for example with no QGuiApplication or another platform, there is no display, and the
  // result stays unknown.
  auto* x11 = qGuiApp == nullptr ? nullptr : qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  Display* display = x11 == nullptr ? nullptr : x11->display();
  if (display == nullptr) return keys;
  int major = XkbMajorVersion;
  int minor = XkbMinorVersion;
  // The client library is checked against the headers' version, and then the server's extension is
  // checked. known is set only after both checks succeed.
  if (!XkbLibraryVersion(&major, &minor)) return keys;
  int opcode = 0, event = 0, error = 0;
  if (!XkbQueryExtension(display, &opcode, &event, &error, &major, &minor)) return keys;
  keys.known = true;
  keys.caps = IndicatorOn(display, "Caps Lock");
  keys.num = IndicatorOn(display, "Num Lock");
  keys.scroll = IndicatorOn(display, "Scroll Lock");
  return keys;
}

}  // namespace vordex
