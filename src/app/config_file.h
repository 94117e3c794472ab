#pragma once

#include "core/capacities.h"

#include <QByteArray>
#include <QString>
#include <array>

struct AppState;

// "config.dat" beside the program decides which device menu entries and
// channel widgets are offered: Base64 of a JSON object whose array "Data"
// holds one object per switch, switch k on when the JSON text of element k's
// "on-off" value contains the two letters "on".
using FeatureSwitches = std::array<bool, esc::kMenuSwitchCount>;

inline constexpr int kConfigReadLimit = 4096; // bytes of the file that count
inline const char* const kConfigFileName = "config.dat";

struct ConfigResult {
    enum class Outcome {
        Applied, // read and parsed: switches from the file, the rest kept
        Absent,  // the file cannot be opened: switches kept, not tried again
        Failed,  // anything else: switches back to their defaults, tried again later
    };
    Outcome outcome = Outcome::Absent;
    FeatureSwitches switches{}; // the switches to use from now on
    QString error;              // why it failed (for logs; never shown)
};

// The file's bytes (only the first kConfigReadLimit count, up to the first
// zero byte among them) applied over `current`. Characters outside the
// Base64 alphabet (line breaks, blanks ...) are skipped; a text that is then
// no valid Base64 fails.
ConfigResult ParseConfigData(const QByteArray& fileBytes, const FeatureSwitches& current);

// Opens `path` and parses it; a file that cannot be opened is Absent, a read
// error Failed.
ConfigResult ReadConfigFile(const QString& path, const FeatureSwitches& current);

// FFeatureVisible := result.switches; FConfigPending cleared unless Failed.
void ApplyConfigResult(AppState& state, const ConfigResult& result);

// The FormActivate step: does nothing (returns false) while FConfigPending
// is clear; otherwise reads programFolder + "config.dat", applies it and
// returns true (LoadLanguage must then run so the switches take effect).
bool ApplyPendingConfig(AppState& state, const QString& programFolder);
