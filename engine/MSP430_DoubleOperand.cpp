#include "engine/MSP430_DoubleOperand.h"

#include "platform/MessageHook.h"

bool CMSP430_DoubleOperand::ReportBadStorageMode() {
    // The box's class name is the one this decoder has always shown.
    platform::ReportCriticalError("CMSP_DoubleOperand", "StoreDestination",
                                  "Unrecognized destination storage mode");
    return false;
}
