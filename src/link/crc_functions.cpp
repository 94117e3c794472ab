/*
 * Computes the checksums of both framings. CRC-16/XMODEM goes through a 16-bit table built on its
 * first call. CRC-16/MODBUS is computed either bit by bit or through two byte tables built at
 * compile time from the same reflected polynomial.
 */
#include "link/crc_functions.h"

namespace {

// The Modbus tables are the reflected CRC of each single byte, split into the
// byte that meets the next data byte (high table) and the other (low table).
struct ModbusTables {
    std::array<uint8_t, 256> high{};
    std::array<uint8_t, 256> low{};
};

constexpr ModbusTables BuildModbusTables()
{
    ModbusTables t;
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = static_cast<uint16_t>(i);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
        // Entry i is the CRC register after eight rounds starting from i alone. The table loop
        // xors its low byte into the running low byte, and its high byte becomes the new high
        // byte.
        t.high[i] = static_cast<uint8_t>(crc & 0xFF);
        t.low[i] = static_cast<uint8_t>(crc >> 8);
    }
    return t;
}

constexpr ModbusTables kModbusTables = BuildModbusTables();

} // namespace

std::array<uint16_t, 256> MakeCrc16Table(uint16_t poly)
{
    std::array<uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
        uint16_t crc = 0;
        uint16_t v = static_cast<uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit) {
            // Bits go most significant first: the top bit of the register xor the next data bit,
            // held in bit 15 of v, decides whether the polynomial is applied.
            if ((crc ^ v) & 0x8000)
                crc = static_cast<uint16_t>((crc << 1) ^ poly);
            else
                crc = static_cast<uint16_t>(crc << 1);
            v = static_cast<uint16_t>(v << 1);
        }
        table[i] = crc;
    }
    return table;
}

uint16_t Crc16Xmodem(const uint8_t* data, uint32_t count)
{
    static const std::array<uint16_t, 256> table = MakeCrc16Table(0x1021);
    uint16_t crc = 0;
    for (uint32_t i = 0; i < count; ++i)
        crc = static_cast<uint16_t>(table[((crc >> 8) ^ data[i]) & 0xFF] ^ (crc << 8));
    return crc;
}

uint16_t Crc16Modbus(const uint8_t* data, int32_t count)
{
    uint16_t crc = 0xFFFF;
    for (int32_t i = 0; i < count; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? static_cast<uint16_t>((crc >> 1) ^ 0xA001) : static_cast<uint16_t>(crc >> 1);
    }
    return crc;
}

uint16_t Crc16ModbusTable(const uint8_t* data, int32_t length)
{
    // hi holds the CRC's low byte and lo its high byte, which is why the result puts lo on top.
    uint8_t hi = 0xFF;
    uint8_t lo = 0xFF;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t index = hi ^ data[i];
        hi = lo ^ kModbusTables.high[index];
        lo = kModbusTables.low[index];
    }
    return static_cast<uint16_t>((lo << 8) | hi);
}

const std::array<uint8_t, 256>& ModbusHighTable() { return kModbusTables.high; }
const std::array<uint8_t, 256>& ModbusLowTable() { return kModbusTables.low; }
