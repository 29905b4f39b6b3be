// Which device maps which address: many devices sharing addresses, leaving in any order, and
// newcomers that get a departed device's id.

#include "relay/AddressBook.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace relay_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr std::uint32_t kPort2 = 0xFFFFD1;
constexpr std::uint32_t kPort4 = 0xFFFFD3;

std::vector<relay::ClientId> Ids(relay::AddressBook& book, std::uint32_t address) {
    std::vector<relay::ClientId> ids;
    for (const auto& mapper : book.MappersOf(address)) {
        ids.push_back(mapper.Id);
    }
    return ids;
}

TEST(AddressBookTest, ADeviceMapsAnAddressOnceAndForgetsAllWhenRemoved) {
    relay::AddressBook book;

    EXPECT_TRUE(book.Add(7, kPort2));
    EXPECT_FALSE(book.Add(7, kPort2));
    EXPECT_TRUE(book.Add(7, kPort4));
    EXPECT_TRUE(book.Maps(7, kPort4));
    EXPECT_FALSE(book.Maps(8, kPort4));
    EXPECT_EQ(book.CountOf(7), 2u);
    EXPECT_THAT(Ids(book, kPort2), ElementsAre(7));

    book.Remove(7);
    EXPECT_FALSE(book.Maps(7, kPort2));
    EXPECT_EQ(book.CountOf(7), 0u);
    EXPECT_THAT(Ids(book, kPort2), IsEmpty());
    EXPECT_THAT(Ids(book, kPort4), IsEmpty());
}

// The places a leaver held are stale, not gone: a newcomer with its id must not inherit them.
TEST(AddressBookTest, ANewcomerWithADepartedDevicesIdMapsOnlyWhatItMaps) {
    relay::AddressBook book;
    book.Add(7, kPort2);
    book.Add(8, kPort2);
    book.Remove(7);

    book.Add(7, kPort4);
    EXPECT_FALSE(book.Maps(7, kPort2));
    EXPECT_THAT(Ids(book, kPort2), ElementsAre(8));
    EXPECT_THAT(Ids(book, kPort4), ElementsAre(7));

    book.Add(7, kPort2);
    EXPECT_THAT(Ids(book, kPort2), ElementsAre(8, 7));
}

// Thousands of devices map the same addresses; every other one leaves, ids come back, and each
// address still names exactly its devices, in the order they mapped it.
TEST(AddressBookTest, ManyDevicesSharingAddressesLeaveAndReturnInAnyOrder) {
    constexpr int kDevices = 3000;
    constexpr std::uint32_t kShared = 64;
    relay::AddressBook book;
    for (int device = 0; device < kDevices; ++device) {
        for (std::uint32_t address = 0; address < kShared; ++address) {
            book.Add(device, address);
        }
    }
    for (int device = kDevices - 1; device >= 0; device -= 2) {
        book.Remove(device);
    }
    std::vector<relay::ClientId> stayers;
    for (int device = 0; device < kDevices; device += 2) {
        stayers.push_back(device);
    }
    for (int device = 1; device < kDevices; device += 2) {
        book.Add(device, kShared);
    }

    for (std::uint32_t address = 0; address < kShared; ++address) {
        ASSERT_THAT(Ids(book, address), ElementsAreArray(stayers)) << address;
    }
    EXPECT_EQ(book.CountOf(1), 1u);
    EXPECT_EQ(book.CountOf(2), kShared);
    for (const auto device : stayers) {
        book.Remove(device);
    }
    EXPECT_THAT(Ids(book, 0), IsEmpty());
    EXPECT_EQ(Ids(book, kShared).size(), static_cast<std::size_t>(kDevices / 2));
}

} // namespace
} // namespace relay_tests
