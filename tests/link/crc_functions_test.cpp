/*
 * Checks the bitwise and table-driven CRC-16 routines against published check values, against the
 * standard Modbus lookup tables, and against each other.
 */
#include "link/crc_functions.h"

#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace {

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

TEST(Crc16, PublishedCheckValues)
{
    // Published check values of CRC-16/XMODEM and CRC-16/MODBUS.
    EXPECT_EQ(Crc16Xmodem(Bytes("123456789"), 9), 0x31C3);
    EXPECT_EQ(Crc16Modbus(Bytes("123456789"), 9), 0x4B37);
    EXPECT_EQ(Crc16ModbusTable(Bytes("123456789"), 9), 0x4B37);
    EXPECT_EQ(Crc16Xmodem(Bytes("abc"), 3), 0x9DD6);
    EXPECT_EQ(Crc16Modbus(Bytes("abc"), 3), 0x5749);
    // A register handshake frame, checked with an independent implementation.
    const uint8_t handshake[] = {0x70, 0x71, 0x04, 0x03, 0x2C, 0x24, 0x00, 0x01};
    EXPECT_EQ(Crc16Modbus(handshake, 8), 0xF7EA);
}

TEST(Crc16, EmptyAndNegativeCounts)
{
    // An empty input returns the initial value, 0x0000 for XMODEM and 0xFFFF for Modbus, and a
    // negative count is handled as empty.
    EXPECT_EQ(Crc16Xmodem(nullptr, 0), 0x0000);
    EXPECT_EQ(Crc16Modbus(nullptr, 0), 0xFFFF);
    EXPECT_EQ(Crc16Modbus(nullptr, -5), 0xFFFF);
    EXPECT_EQ(Crc16ModbusTable(nullptr, 0), 0xFFFF);
}

TEST(Crc16, ModbusTablesAreThePublishedOnes)
{
    // First eight entries of the well-known Modbus high and low CRC tables; both tables end in
    // 0x40.
    const uint8_t high[] = {0x00, 0xC1, 0x81, 0x40, 0x01, 0xC0, 0x80, 0x41};
    const uint8_t low[] = {0x00, 0xC0, 0xC1, 0x01, 0xC3, 0x03, 0x02, 0xC2};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ModbusHighTable()[i], high[i]) << i;
        EXPECT_EQ(ModbusLowTable()[i], low[i]) << i;
    }
    EXPECT_EQ(ModbusHighTable()[255], 0x40);
    EXPECT_EQ(ModbusLowTable()[255], 0x40);
}

TEST(Crc16, TableFormEqualsBitwiseOnAnyInput)
{
    // The fixed seed makes any failure repeatable; lengths 0 to 200 include the empty input.
    std::mt19937 random(12345);
    for (int length = 0; length <= 200; ++length) {
        std::vector<uint8_t> data(static_cast<std::size_t>(length));
        for (auto& b : data)
            b = static_cast<uint8_t>(random());
        EXPECT_EQ(Crc16ModbusTable(data.data(), length), Crc16Modbus(data.data(), length)) << length;
    }
}

TEST(Crc16, XmodemTableMatchesItsBitwiseDefinition)
{
    const auto table = MakeCrc16Table(0x1021);
    EXPECT_EQ(table[0], 0x0000);
    // With MSB-first shifting, entry 1 is the polynomial itself.
    EXPECT_EQ(table[1], 0x1021);
    EXPECT_EQ(table[255], 0x1EF0);
}

} // namespace
