#include "engine/MSP430_SingleOperand.h"

#include "platform/MessageHook.h"

bool CMSP430_SingleOperand::FailNoStorage() {
    // An instruction that would write to an immediate or a constant is a
    // fault of the program being run, reported as an ordinary step failure.
    m_processor.SetErrorText("Unrecognized destination storage mode");
    return false;
}

bool CMSP430_SingleOperand::ReportBadStorageMode() {
    platform::ReportCriticalError("CMSP430_SingleOperand", "StoreDestination",
                                  "Unrecognized destination storage mode");
    return false;
}
