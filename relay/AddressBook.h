#pragma once
// Which device maps which address. A device's MAP and its leaving cost in proportion to its own
// addresses, however many other devices map the same ones: a leaver only lowers the count of
// current mappers of each of its addresses, and its places in their lists go stale. Stale places
// are dropped when the address is next used or before its list grows, so that a list holds at
// most twice the most devices that mapped its address at once; an address that nobody maps any
// more is forgotten at once.

#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace relay {

using ClientId = int;

class AddressBook {
public:
    // A device's place among an address's mappers; the serial tells it from a later device with
    // the same id.
    struct Mapper {
        ClientId Id = 0;
        std::uint64_t Serial = 0;
    };

    // False when the device maps the address already.
    bool Add(ClientId device, std::uint32_t address);
    // Forgets every address the device maps.
    void Remove(ClientId device);

    bool Maps(ClientId device, std::uint32_t address) const;
    // How many addresses the device maps.
    std::size_t CountOf(ClientId device) const;
    // The devices that map the address, in the order they mapped it; empty when none does.
    std::span<const Mapper> MappersOf(std::uint32_t address);

private:
    struct Mappers {
        std::vector<Mapper> Places; // current and stale
        std::size_t Current = 0;
    };
    // One of a device's addresses; the list stays where it is while the device maps it.
    struct Held {
        std::uint32_t Address = 0;
        Mappers* List = nullptr;
    };
    struct Device {
        std::uint64_t Serial = 0;
        std::vector<Held> Addresses; // sorted by address
    };

    bool IsCurrent(const Mapper& mapper) const;
    void DropStale(Mappers& mappers) const;

    std::unordered_map<ClientId, Device> devices_;
    std::unordered_map<std::uint32_t, Mappers> mappers_;
    std::uint64_t lastSerial_ = 0;
};

} // namespace relay
