#pragma once

#include <QString>
#include <QStringList>

class VersionControl;

// Which version an upgrade flashes, decided without any widget: a version
// in the device's own batch directly, one in another batch only through the
// interim version the companion file names for the way up or down.

// The version text of a catalogue entry as stored: the " (Beta)" mark cut,
// then the "A" the catalogue hid put back.
QString TargetVersion(const QString& entry, const QStringList& strippedVersions);

struct UpgradePlan {
    enum class Kind {
        NoBatches, // the companion file lists no batches: refused
        Refused,   // a version outside the batches, or no interim version
        Direct,    // the target is in the device's own batch
        Interim,   // the target is reached through `interim`; the user is asked
    };
    Kind kind = Kind::Refused;
    QString interim;
};

UpgradePlan PlanUpgrade(const VersionControl& control, const QString& firmware, const QString& target);

// The device's firmware as the messages name it.
QString CurrentVersionText(const QString& firmware);
// "The current version (C) can not be updated to the version (T)!"
QString RefusedMessage(const QString& current, const QString& target);
// The question before flashing an interim version.
QString InterimQuestion(const QString& current, const QString& target);
