/*
 * Two maps point into each other. Each device keeps a sorted list of its addresses, and each entry
 * holds a pointer to that address's Mappers in mappers_. These pointers stay valid because
 * unordered_map keeps its nodes in place across rehashing. Add appends a place and raises Current.
 * Remove only lowers counts and erases an address whose count reaches zero. DropStale later
 * filters out places whose serial no longer matches their device.
 */
#include "relay/AddressBook.h"

#include <algorithm>

namespace relay {

bool AddressBook::Add(ClientId device, std::uint32_t address) {
    const auto [found, isNew] = devices_.try_emplace(device);
    Device& state = found->second;
    if (isNew) {
        // A device entry gets a fresh serial only when it is created. A device removed and added
        // again under the same id therefore fails IsCurrent for its old places.
        state.Serial = ++lastSerial_;
    }
    // The insertion point keeps Addresses sorted for binary_search. A duplicate returns before
    // mappers_ is touched.
    const auto at = std::ranges::lower_bound(state.Addresses, address, {}, &Held::Address);
    if (at != state.Addresses.end() && at->Address == address) {
        return false;
    }
    Mappers& mappers = mappers_[address];
    // Dropping the stale places before the list grows pays for itself: either it frees room,
    // or the list doubles and the next drop comes twice as late.
    if (mappers.Places.size() == mappers.Places.capacity()) {
        DropStale(mappers);
    }
    mappers.Places.push_back({.Id = device, .Serial = state.Serial});
    ++mappers.Current;
    state.Addresses.insert(at, {.Address = address, .List = &mappers});
    return true;
}

void AddressBook::Remove(ClientId device) {
    const auto found = devices_.find(device);
    if (found == devices_.end()) {
        return;
    }
    for (const Held& held : found->second.Addresses) {
        if (--held.List->Current == 0) {
            // Erasing the entry also throws away any stale places it still held.
            mappers_.erase(held.Address);
        }
    }
    devices_.erase(found);
}

bool AddressBook::Maps(ClientId device, std::uint32_t address) const {
    const auto found = devices_.find(device);
    return found != devices_.end() &&
           std::ranges::binary_search(found->second.Addresses, address, {}, &Held::Address);
}

std::size_t AddressBook::CountOf(ClientId device) const {
    const auto found = devices_.find(device);
    return found != devices_.end() ? found->second.Addresses.size() : 0;
}

std::span<const AddressBook::Mapper> AddressBook::MappersOf(std::uint32_t address) {
    const auto found = mappers_.find(address);
    if (found == mappers_.end()) {
        return {};
    }
    DropStale(found->second);
    return found->second.Places;
}

bool AddressBook::IsCurrent(const Mapper& mapper) const {
    const auto found = devices_.find(mapper.Id);
    return found != devices_.end() && found->second.Serial == mapper.Serial;
}

void AddressBook::DropStale(Mappers& mappers) const {
    // When size equals Current, no place is stale and the scan is skipped.
    if (mappers.Places.size() != mappers.Current) {
        std::erase_if(mappers.Places, [this](const Mapper& mapper) { return !IsCurrent(mapper); });
    }
}

} // namespace relay
