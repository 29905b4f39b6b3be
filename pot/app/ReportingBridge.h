#pragma once
// vessora's bridge to the relay: a RelayBridge that, when the relay refuses the start (Connect
// or a MapRegister), also says why in one line on a stream, "vessora: <cause>", where the
// cause names the relay's socket. The pot's message box that follows keeps its fixed text,
// which names neither; the line is for whoever started vessora from a terminal.

#include "bridge/RelayBridge.h"

#include <cstdint>
#include <ostream>

namespace pot {

class ReportingBridge final : public bridge::RelayBridge {
public:
    explicit ReportingBridge(std::ostream& report);

    void Connect() override;
    void MapRegister(bridge::RegisterAddress address, std::int32_t value) override;

private:
    void Report(const bridge::BridgeError& error);

    std::ostream& report_;
};

} // namespace pot
