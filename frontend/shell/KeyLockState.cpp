/*
 * Keeps the last-read Caps Lock and Num Lock states in a private reader that is also a native
 * event filter. On X11 the constructor finds each lock's indicator index by name, checks for the
 * keyboard extension and installs the filter only if it is present. Read asks the server for the
 * indicator mask and maps each known index to On or Off. The extension's state and indicator
 * notices trigger a Read, and the change handler runs only when a state actually changed; without
 * X11 both states stay Unknown.
 */
#include "frontend/shell/KeyLockState.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#include <array>

#if defined(MSP_HAVE_X11) && QT_CONFIG(xcb)
// After Qt's headers: X11's macros would spoil them.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#define MSP_KEY_LOCKS_X11 1
#endif

struct CKeyLockState::Reader final : QAbstractNativeEventFilter {
    Reader();
    ~Reader() override;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    bool Read();
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    std::array<State, 2> states = {State::Unknown, State::Unknown}; // Caps, Num
    std::function<void()> changed;
#ifdef MSP_KEY_LOCKS_X11
    Display* display = nullptr;               // X11's, while it has one
    std::array<int, 2> indicators = {-1, -1}; // "Caps Lock", "Num Lock" in the indicator mask
    // Stays -1 when the server lacks the keyboard extension; then no filter is installed and
    // states are read only at construction and on Refresh.
    int xkbEventBase = -1;
    // Lets the destructor remove the filter only when the constructor added it.
    bool filtering = false;
#endif
};

CKeyLockState::Reader::Reader() {
#ifdef MSP_KEY_LOCKS_X11
    // Without a GUI application, or on a platform other than X11, display stays null and every
    // state stays Unknown.
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                                   : nullptr;
    display = x11 != nullptr ? x11->display() : nullptr;
    if (display == nullptr)
        return;
    const char* names[] = {"Caps Lock", "Num Lock"};
    for (std::size_t i = 0; i < indicators.size(); ++i) {
        const Atom atom = XInternAtom(display, names[i], False);
        // A name the server does not know, or an indicator it lacks, keeps that index at -1, so
        // Read reports Unknown for that lock.
        int index = -1;
        if (atom != 0 &&
            XkbGetNamedIndicator(display, atom, &index, nullptr, nullptr, nullptr) != False)
            indicators[i] = index;
    }
    int opcode = 0;
    int errorBase = 0;
    int major = XkbMajorVersion;
    int minor = XkbMinorVersion;
    if (XkbQueryExtension(display, &opcode, &xkbEventBase, &errorBase, &major, &minor) == False)
        xkbEventBase = -1;
    // Qt's X11 connection already hears of the keyboard's state changes;
    // they tell when to read the indicators again.
    if (xkbEventBase >= 0) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        filtering = true;
    }
#endif
    // The first read runs on every platform; without X11 it leaves both states Unknown.
    Read();
}

CKeyLockState::Reader::~Reader() {
#ifdef MSP_KEY_LOCKS_X11
    // The application may already be gone when the reader is destroyed, and then there is no
    // filter to remove.
    if (filtering && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
#endif
}

bool CKeyLockState::Reader::Read() {
    // The copy lets Read report whether either state changed, which both Refresh and the filter
    // rely on.
    const std::array<State, 2> before = states;
#ifdef MSP_KEY_LOCKS_X11
    unsigned int mask = 0;
    const bool known =
        display != nullptr && XkbGetIndicatorState(display, XkbUseCoreKbd, &mask) == Success;
    for (std::size_t i = 0; i < states.size(); ++i) {
        if (!known || indicators[i] < 0)
            states[i] = State::Unknown;
        else
            states[i] = (mask & (1u << indicators[i])) != 0 ? State::On : State::Off;
    }
#endif
    return states != before;
}

bool CKeyLockState::Reader::nativeEventFilter(const QByteArray& eventType, void* message,
                                              qintptr* result) {
    (void)result;
#ifdef MSP_KEY_LOCKS_X11
    // Qt passes xcb events under this type name; events of any other kind are left alone.
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // A keyboard-extension event carries its own kind in the second byte.
    if ((event->response_type & 0x7F) == xkbEventBase &&
        (event->pad0 == XkbStateNotify || event->pad0 == XkbIndicatorStateNotify) && Read() &&
        changed)
        changed();
#else
    (void)eventType;
    (void)message;
#endif
    // Always false: the filter only watches, and Qt goes on to process every event as usual.
    return false;
}

CKeyLockState::CKeyLockState() : m_reader(std::make_unique<Reader>()) {}

CKeyLockState::~CKeyLockState() = default;

CKeyLockState::State CKeyLockState::Get(Lock lock) const {
    return m_reader->states[lock == Lock::Caps ? 0 : 1];
}

bool CKeyLockState::Refresh() {
    return m_reader->Read();
}

void CKeyLockState::SetChangeHandler(std::function<void()> handler) {
    // The handler is called only from the native filter, never from Refresh, so a caller of
    // Refresh acts on its return value itself.
    m_reader->changed = std::move(handler);
}
