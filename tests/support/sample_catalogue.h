#pragma once

#include "support/package_builder.h"

#include <QString>
#include <string>
#include <vector>

// The sample model databases that lie beside the program: invented
// firmware for the sample models of "lang.ini" and for the LCD program box,
// in three databases with their "version_control.ini". The build writes them
// with the same code the tests use, so a fresh build shows a real catalogue.
//
//   AIRPLANE_settings.db3   AIRPLANE_V2 SKY-40A     V2.00 V2.10 V2.20A(beta)
//                           AIRPLANE_ESC SWIFT-60   batch 1: V1.02 V1.05A V1.50A
//                                                   batch 2: V2.00A V1.05A, down2=V1.50A
//   CAR_settings.db3        CAR_ESC TRELQUIST_456   batch 1: V3.00 V3.01 V3.02@ V3.10A (readme)
//                                                   batch 2: V4.00 V4.10A
//                                                   batch 3: V5.00 V5.10A
//                           CAR_ESC QX4C-SL20       V4.00A V4.02A (images masked on the device)
//                           Velmor ESC KES-80HV     V1.20 V1.30A
//                           BOAT_ESC QX4A-KZ        V1.05 V1.10A
//   LCD_settings.db3        PROGRAMECARD QXRHarLINKV1.0 (the LCD program box)
//                                                   V1.00 V1.10A V1.20A

namespace support {

struct SampleFirmware {
    QString database; // file name of its model database
    std::string family;
    std::string hardware;
    QByteArray version;
    std::size_t size1 = 0; // bytes of image 1 and image 2
    std::size_t size2 = 0;

    Bytes Image1() const { return InventedImage(version, 1, size1); }
    Bytes Image2() const { return InventedImage(version, 2, size2); }
};

// Every stored firmware, oldest first (the database keys grow in this order).
const std::vector<SampleFirmware>& SampleFirmwares();
// The stored firmware of a hardware and version; null when there is none.
const SampleFirmware* FindSampleFirmware(const std::string& hardware, const QByteArray& version);

// Writes both databases and their companion files into the folder; false
// when a file cannot be written.
bool WriteSampleDatabases(const QString& folder);

// A model database that knows one device and one firmware of it, for tests
// whose device is none of the sample models: the catalogue finds the device,
// so it offers the settings buttons after a good read.
bool WriteSingleDeviceDatabase(const QString& folder, const std::string& controller, const std::string& hardware,
                               const QByteArray& version);

} // namespace support
