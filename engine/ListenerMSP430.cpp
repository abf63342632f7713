/*
 * Defines the listener base's virtual destructor out of line, defaulted.
 */
#include "engine/ListenerMSP430.h"

CListenerMSP430::~CListenerMSP430() = default;
