// A client's unsent lines, and the interrupts merged while it is behind.

#include "relay/OutputQueue.h"

#include <gtest/gtest.h>

namespace relay_tests {
namespace {

class OutputQueueTest : public ::testing::Test {
protected:
    relay::OutputQueue queue;

    void Request(std::initializer_list<std::uint32_t> vectors) {
        for (const auto vector : vectors) {
            queue.AppendInterrupt(vector);
        }
    }

    // The socket takes the first count bytes and no more.
    void SendSome(std::size_t count) { queue.Consume(count); }

    std::string SendAll() {
        std::string sent(queue.Bytes());
        queue.Consume(sent.size());
        return sent;
    }
};

TEST_F(OutputQueueTest, AClientThatKeepsUpGetsEveryInterrupt) {
    // Nothing has been consumed yet, so the repeated 13s still go out as lines of their own.
    Request({13, 13, 14, 13});

    EXPECT_EQ(SendAll(), "IRQ 13\nIRQ 13\nIRQ 14\nIRQ 13\n");
    EXPECT_FALSE(queue.IsBehind());
}

TEST_F(OutputQueueTest, BehindOneRequestWaitsPerVectorAndDistinctVectorsKeepTheirOrder) {
    queue.Append({.Kind = wire::LineKind::Value, .Address = 0xFFFFD1, .Byte = 0xEF});
    Request({13});
    // Three bytes of the VALUE line go out, leaving the rest of it and IRQ 13 pending, which puts
    // the queue behind.
    SendSome(3);
    ASSERT_TRUE(queue.IsBehind());

    // 13 already waits and merges into it; 14 and 7 are added once each, in the order first
    // requested; the later 14 and 13 merge too.
    Request({13, 14, 13, 7, 14, 13});
    queue.Append({.Kind = wire::LineKind::Ok});

    EXPECT_EQ(SendAll(), "UE 0xFFFFD1 0xEF\nIRQ 13\nIRQ 14\nIRQ 7\nOK\n");
}

TEST_F(OutputQueueTest, AVectorIsRequestedAgainOnceItsLineHasGoneOut) {
    Request({13, 14});
    SendSome(std::string_view("IRQ 13\n").size());
    ASSERT_TRUE(queue.IsBehind());

    Request({13, 14});

    EXPECT_EQ(SendAll(), "IRQ 14\nIRQ 13\n");
}

TEST_F(OutputQueueTest, APartlySentInterruptStillWaits) {
    Request({13});
    SendSome(2);

    Request({13});

    EXPECT_EQ(SendAll(), "Q 13\n");
}

} // namespace
} // namespace relay_tests
