#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <vector>

#include "keyboard/spare_key_pool.h"

namespace rinkabo {
namespace {

using namespace std::chrono_literals;
using Clock = SpareKeyPool::Clock;

const Clock::time_point kStart = Clock::time_point{} + 1h;

// A pool of keys 200, 201 and 202; each character lent in turn, 20 ms apart, so that the
// change interval never holds a lending up unless a case means it to.
class SparePoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pool.Choose({200, 201, 202}, [](std::uint8_t) { return 0u; });
    }

    // Lends `sym` at `at` through the key the pool picks; the key (0: none may yet).
    std::uint8_t Type(Keysym sym, Clock::time_point at, Clock::time_point handledBefore) {
        const std::uint8_t key = pool.KeyFor(sym, at, handledBefore);
        if (key != 0) pool.Lend(key, sym, at);
        return key;
    }

    SpareKeyPool pool;
};

TEST_F(SparePoolTest, AKeyKeepsItsCharacterAndTheLeastRecentlyUsedIsLentAgain) {
    EXPECT_EQ(Type(0x1003042, kStart, kStart), 200);
    EXPECT_EQ(Type(0x1003044, kStart + 20ms, kStart), 201);
    EXPECT_EQ(Type(0x1003046, kStart + 40ms, kStart), 202);
    // The first character again: its key, whatever the target has handled.
    EXPECT_EQ(Type(0x1003042, kStart + 60ms, kStart), 200);
    // A fourth character: the least recently used key now is 201 (200 was used again), once
    // the target has handled its last use.
    EXPECT_EQ(Type(0x1003048, kStart + 80ms, kStart + 20ms), 0);
    EXPECT_EQ(Type(0x1003048, kStart + 80ms, kStart + 21ms), 201);
    EXPECT_EQ(pool.LentKeys(), (std::vector<std::uint8_t>{200, 201, 202}));
}

TEST_F(SparePoolTest, OnlyLendingsThatChangeTheKeymapAreSpacedOut) {
    const std::uint8_t first = pool.KeyFor(0x10030A2, kStart, kStart);
    EXPECT_EQ(first, 200);
    EXPECT_TRUE(pool.Lend(first, 0x10030A2, kStart));
    // A second change within the interval waits; typing through a key as it is does not.
    EXPECT_EQ(pool.KeyFor(0x10030A4, kStart + 5ms, kStart + 5ms), 0);
    EXPECT_EQ(pool.KeyFor(0x10030A2, kStart + 5ms, kStart + 5ms), 200);
    EXPECT_FALSE(pool.Lend(200, 0x10030A2, kStart + 5ms));
    EXPECT_EQ(pool.KeyFor(0x10030A4, kStart + SpareKeyPool::kChangeInterval, kStart), 201);
}

TEST_F(SparePoolTest, KeysAreGivenBackOnlyWhenTheLastUseOfAnyIsOldEnough) {
    EXPECT_EQ(pool.GiveBackDue(), Clock::time_point{});
    Type(0x10030A2, kStart, kStart);
    Type(0x10030A4, kStart + 20ms, kStart);
    Type(0x10030A2, kStart + 3s, kStart);
    EXPECT_EQ(pool.GiveBackDue(), kStart + 3s + SpareKeyPool::kKeepAfterUse);
    EXPECT_EQ(pool.GiveBackAll(), (std::vector<std::uint8_t>{200, 201}));
    EXPECT_TRUE(pool.LentKeys().empty());
    EXPECT_EQ(pool.GiveBackDue(), Clock::time_point{});
    // Every key is empty again: the least recently used is lent at once, whatever the target
    // has handled.
    EXPECT_EQ(pool.KeyFor(0x10030A6, kStart + 3s, Clock::time_point{}), 202);
}

TEST_F(SparePoolTest, ChoosingAgainKeepsOnlyKeysThatStillCarryTheirCharacter) {
    Type(0x10030A2, kStart, kStart);         // key 200
    Type(0x10030A4, kStart + 20ms, kStart);  // key 201
    // A new layout gave 201 a symbol of its own and left 200 as it was; 205 is empty now.
    const std::map<std::uint8_t, Keysym> carried = {{200, 0x10030A2}, {201, 0x5c}};
    pool.Choose({202, 205}, [&carried](std::uint8_t keycode) {
        const auto found = carried.find(keycode);
        return found != carried.end() ? found->second : 0u;
    });
    EXPECT_TRUE(pool.Contains(200));
    EXPECT_FALSE(pool.Contains(201));
    EXPECT_TRUE(pool.CoversRange(202, 1));
    EXPECT_FALSE(pool.CoversRange(200, 3));
    EXPECT_EQ(pool.LentKeys(), (std::vector<std::uint8_t>{200}));
    EXPECT_EQ(pool.KeyFor(0x10030A2, kStart + 1s, kStart), 200);
    // The key that left the pool is never emptied: only 200 is given back.
    EXPECT_EQ(pool.GiveBackAll(), (std::vector<std::uint8_t>{200}));
}

TEST(SparePool, WithoutKeysNothingIsLent) {
    SpareKeyPool pool;
    EXPECT_TRUE(pool.Empty());
    EXPECT_EQ(pool.KeyFor(0x10030A2, kStart, kStart), 0);
    EXPECT_FALSE(pool.CoversRange(200, 1));
}

}  // namespace
}  // namespace rinkabo
