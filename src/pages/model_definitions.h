#pragma once

#include "core/device_state.h"
#include "core/model.h"

#include <QString>

class IniDocument;

// The sections of "lang.ini" that a load of the model definition reads from,
// in order of preference; each may be empty. Every key is read from the
// first non-empty one only, so one model's keys never mix with another's.
struct ModelCandidates {
    QString full;           // controller, hardware and firmware joined by blanks
    QString firmwarePrefix; // ... with the longest firmware prefix that names a section
    QString hardwarePrefix; // controller and the longest hardware prefix that names a section
    QString controller;

    const QString& Chosen() const;
};

// With a section name (chosen in the supported-versions menu) only that
// section; otherwise the sections named after the identity texts.
ModelCandidates ChooseCandidates(const IniDocument& ini, const QString& section, const DeviceIdentity& identity);

QString ReadDefString(const IniDocument& ini, const ModelCandidates& c, const QString& key, const QString& def);
int ReadDefInteger(const IniDocument& ini, const ModelCandidates& c, const QString& key, int def);
bool ReadDefBool(const IniDocument& ini, const ModelCandidates& c, const QString& key, bool def);

// Pictures of four fixed side-bar entries named by the model section; the
// window applies them on its own thread.
struct ModelPictures {
    QString abouticon, firmwareicon, dataicon, calcicon;
};

// Reads the chosen section into `model`. Counts, site options and the slots
// below the counts are overwritten; slots beyond them keep what they held.
// Counts are clamped to what the record holds (6 pages, 40 items) and curve
// nodes to 64, so a nonsense section cannot reach past the record.
ModelPictures LoadModelDefinition(const IniDocument& ini, const ModelCandidates& candidates, VERSION& model);
