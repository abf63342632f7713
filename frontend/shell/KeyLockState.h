#pragma once
// Whether Caps Lock and Num Lock are on. Qt has no portable answer: on X11
// the keyboard extension's named indicators are asked; on every other
// platform (offscreen, Wayland) and without X11 at build time the answer is
// "unknown".
#include <array>

class CKeyLockState {
public:
    enum class Lock { Caps, Num };
    enum class State { Unknown, Off, On };

    CKeyLockState();

    State Get(Lock lock) const;

private:
    void* m_display = nullptr;                 // X11's, while it has one
    std::array<unsigned long, 2> m_atoms = {}; // "Caps Lock", "Num Lock"
};
