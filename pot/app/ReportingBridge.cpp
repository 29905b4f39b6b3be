/*
 * Wraps Connect and MapRegister of the relay bridge: a BridgeError is first written to the report
 * stream, then rethrown so the caller still sees the refusal.
 */
#include "pot/app/ReportingBridge.h"

#include "pot/app/Vessora.h"

namespace pot {

ReportingBridge::ReportingBridge(std::ostream& report)
    : bridge::RelayBridge(DeviceName), report_(report) {}

void ReportingBridge::Connect() {
    try {
        RelayBridge::Connect();
    } catch (const bridge::BridgeError& error) {
        Report(error);
        // A bare throw rethrows the caught object itself, keeping its dynamic type.
        throw;
    }
}

void ReportingBridge::MapRegister(bridge::RegisterAddress address, std::int32_t value) {
    try {
        RelayBridge::MapRegister(address, value);
    } catch (const bridge::BridgeError& error) {
        Report(error);
        throw;
    }
}

void ReportingBridge::Report(const bridge::BridgeError& error) {
    report_ << ProgramName << ": " << error.what() << std::endl;
}

} // namespace pot
