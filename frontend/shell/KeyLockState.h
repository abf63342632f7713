#pragma once
// Whether Caps Lock and Num Lock are on. Qt has no portable answer: on X11
// the keyboard extension's indicators are asked; on every other platform
// (offscreen, Wayland) and without X11 at build time the answer is
// "unknown".
//
// Asking is a round trip to the display server, so the states are read once
// when the object is made, again on Refresh (a lock key was pressed, the
// window got the focus), and whenever the server reports a change of the
// keyboard's state; Get answers from what was read last.
#include <functional>
#include <memory>

class CKeyLockState {
public:
    enum class Lock { Caps, Num };
    enum class State { Unknown, Off, On };

    CKeyLockState();
    ~CKeyLockState();
    CKeyLockState(const CKeyLockState&) = delete;
    CKeyLockState& operator=(const CKeyLockState&) = delete;

    // The state as read last.
    State Get(Lock lock) const;
    // Reads both states afresh; true when one of them changed.
    bool Refresh();
    // Called after a change that the display server reported has been read.
    void SetChangeHandler(std::function<void()> handler);

private:
    struct Reader;
    std::unique_ptr<Reader> m_reader;
};
