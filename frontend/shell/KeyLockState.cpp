#include "frontend/shell/KeyLockState.h"

#include <QGuiApplication>

#if defined(MSP_HAVE_X11) && QT_CONFIG(xcb)
// After Qt's headers: X11's macros would spoil them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#define MSP_KEY_LOCKS_X11 1
#endif

CKeyLockState::CKeyLockState() {
#ifdef MSP_KEY_LOCKS_X11
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    Display* display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return;
    m_display = display;
    m_atoms[0] = XInternAtom(display, "Caps Lock", False);
    m_atoms[1] = XInternAtom(display, "Num Lock", False);
#endif
}

CKeyLockState::State CKeyLockState::Get(Lock lock) const {
#ifdef MSP_KEY_LOCKS_X11
    if (m_display == nullptr)
        return State::Unknown;
    const Atom atom = m_atoms[lock == Lock::Caps ? 0 : 1];
    int index = 0;
    Bool on = False;
    if (atom == 0 || !XkbGetNamedIndicator(static_cast<Display*>(m_display), atom, &index, &on,
                                           nullptr, nullptr))
        return State::Unknown;
    return on ? State::On : State::Off;
#else
    (void)lock;
    return State::Unknown;
#endif
}
