/*
 * Turns a raw HID enumeration into the device picker's contents: AcceptedDevices keeps only
 * accepted vendor/product pairs and caps their number, DeviceLine formats one record, and
 * PickerLines appends the kind of device to each formatted line.
 */
#include "link/discovery.h"

#include "core/capacities.h"

bool IsAcceptedDevice(uint16_t vendorId, uint16_t productId)
{
    return (vendorId == 0x10C4 && productId == 0x82CD) || (vendorId == 0x0483 && productId == 0x5720);
}

QString DeviceLine(const HidDeviceRecord& record)
{
    const QString path = QString::fromLocal8Bit(record.path.c_str());
    // With no slash lastIndexOf gives -1, so mid(0) keeps the whole path.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return path.mid(slash + 1) + QStringLiteral("    ") + record.product;
}

std::vector<HidDeviceRecord> AcceptedDevices(const std::vector<HidDeviceRecord>& all)
{
    std::vector<HidDeviceRecord> accepted;
    for (const HidDeviceRecord& record : all) {
        if (!IsAcceptedDevice(record.vendorId, record.productId))
            continue;
        // Checked before push_back, so once kMaxHidDevices records are held every later accepted
        // device is dropped; rejected devices never count toward the cap.
        if (accepted.size() == static_cast<std::size_t>(esc::kMaxHidDevices))
            break;
        accepted.push_back(record);
    }
    return accepted;
}

QStringList PickerLines(const QStringList& deviceLines)
{
    QStringList lines;
    for (const QString& line : deviceLines) {
        const bool box = line.contains(QLatin1String("FS"));
        lines << line + (box ? QStringLiteral("    RELAYBOX") : QStringLiteral("    LCD Program Box"));
    }
    return lines;
}
