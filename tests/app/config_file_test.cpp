#include "app/config_file.h"
#include "core/app_state.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Base64 of small JSON texts, made with python3's base64 module.
// {"Data":[{"on-off":"off"},{"on-off":"off"},{"on-off":"on"}]}
const char* const kThree =
    "eyJEYXRhIjpbeyJvbi1vZmYiOiJvZmYifSx7Im9uLW9mZiI6Im9mZiJ9LHsib24tb2ZmIjoib24ifV19";
// Fourteen elements, every one {"on-off":"on"}.
const char* const kFourteen =
    "eyJEYXRhIjpbeyJvbi1vZmYiOiJvbiJ9LHsib24tb2ZmIjoib24ifSx7Im9uLW9mZiI6Im9uIn0seyJvbi1vZmYiOiJvbiJ9LHsib24tb2Zm"
    "Ijoib24ifSx7Im9uLW9mZiI6Im9uIn0seyJvbi1vZmYiOiJvbiJ9LHsib24tb2ZmIjoib24ifSx7Im9uLW9mZiI6Im9uIn0seyJvbi1vZmYi"
    "OiJvbiJ9LHsib24tb2ZmIjoib24ifSx7Im9uLW9mZiI6Im9uIn0seyJvbi1vZmYiOiJvbiJ9LHsib24tb2ZmIjoib24ifV19";
// "ON", true, "button", 1, {"x":"on"}, "off"
const char* const kLiterals =
    "eyJEYXRhIjpbeyJvbi1vZmYiOiJPTiJ9LHsib24tb2ZmIjp0cnVlfSx7Im9uLW9mZiI6ImJ1dHRvbiJ9LHsib24tb2ZmIjoxfSx7Im9uLW9m"
    "ZiI6eyJ4Ijoib24ifX0seyJvbi1vZmYiOiJvZmYifV19";
// "éon", "oén": non-ASCII becomes "?" before the test for "on".
const char* const kNonAscii = "eyJEYXRhIjpbeyJvbi1vZmYiOiLDqW9uIn0seyJvbi1vZmYiOiJvw6luIn1dfQ==";

FeatureSwitches AllOn()
{
    FeatureSwitches s;
    s.fill(true);
    return s;
}

FeatureSwitches Defaults() { return AppState::kFeatureDefaults; }

FeatureSwitches With(FeatureSwitches s, std::initializer_list<std::pair<int, bool>> changes)
{
    for (auto [k, v] : changes)
        s[static_cast<size_t>(k - 1)] = v; // numbered from 1 like the menu switches
    return s;
}

} // namespace

TEST(ConfigFile, AppliedCases)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        FeatureSwitches current;
        FeatureSwitches expected;
    };
    const FeatureSwitches allOn = AllOn();
    FeatureSwitches allOff{};
    const std::vector<Case> cases = {
        // Three elements: switches 1 to 3 from the file, 4 to 11 as they were.
        {"three elements", kThree, allOn, With(allOn, {{1, false}, {2, false}, {3, true}})},
        // Elements 12 to 14 are ignored.
        {"fourteen elements", kFourteen, allOff, allOn},
        // Upper case and the literal true do not contain "on"; "button", a
        // number 1 (no), and an object holding "on" do.
        {"value texts", kLiterals, allOn,
         With(allOn, {{1, false}, {2, false}, {3, true}, {4, false}, {5, true}, {6, false}})},
        {"non-ASCII", kNonAscii, allOff, With(allOff, {{1, true}, {2, false}})},
        // Line breaks as in wrapped Base64 are not part of the alphabet.
        {"wrapped", QByteArray(kThree).insert(20, "\r\n").insert(50, "\n"), allOn,
         With(allOn, {{1, false}, {2, false}, {3, true}})},
        // A zero byte ends the text; what follows it is not read.
        {"zero byte", QByteArray(kThree) + QByteArray(1, '\0') + "AAAA", allOn,
         With(allOn, {{1, false}, {2, false}, {3, true}})},
        // Only the first 4,096 bytes count.
        {"read limit", QByteArray(kThree) + QByteArray(kConfigReadLimit - int(strlen(kThree)), '\n') + "AAAA", allOn,
         With(allOn, {{1, false}, {2, false}, {3, true}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConfigResult r = ParseConfigData(c.bytes, c.current);
        EXPECT_EQ(r.outcome, ConfigResult::Outcome::Applied) << r.error.toStdString();
        EXPECT_EQ(r.switches, c.expected);
    }
}

TEST(ConfigFile, FailuresGoBackToTheDefaults)
{
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", ""},
        {"not Base64 of JSON", "bm90IGpzb24="},            // "not json"
        {"no object", "WzEsMl0="},                         // [1,2]
        {"no Data", "eyJkYXRhIjpbXX0="},                   // {"data":[]} (case matters)
        {"Data no array", "eyJEYXRhIjp7Im9uLW9mZiI6Im9uIn19"}, // {"Data":{"on-off":"on"}}
        {"element no object", "eyJEYXRhIjpbIm9uIl19"},    // {"Data":["on"]}
        {"element without on-off", "eyJEYXRhIjpbeyJvbi1vZmYiOiJvbiJ9LHsib3RoZXIiOiJvbiJ9XX0="},
        {"broken Base64", "eyJEYXRhI"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        const ConfigResult r = ParseConfigData(bytes, AllOn());
        EXPECT_EQ(r.outcome, ConfigResult::Outcome::Failed);
        EXPECT_EQ(r.switches, Defaults());
    }
}

TEST(ConfigFile, ElementsPastTheEleventhAreNotChecked)
{
    // Twelve elements, the twelfth a bare number: still applied.
    const QByteArray bytes =
        "eyJEYXRhIjpbeyJvbi1vZmYiOiJvbiJ9LHsib24tb2ZmIjoib24ifSx7Im9uLW9mZiI6Im9uIn0seyJvbi1vZmYiOiJvbiJ9LHsib24tb2Zm"
        "Ijoib24ifSx7Im9uLW9mZiI6Im9uIn0seyJvbi1vZmYiOiJvbiJ9LHsib24tb2ZmIjoib24ifSx7Im9uLW9mZiI6Im9uIn0seyJvbi1vZmYi"
        "OiJvbiJ9LHsib24tb2ZmIjoib24ifSw1XX0=";
    const ConfigResult r = ParseConfigData(bytes, FeatureSwitches{});
    EXPECT_EQ(r.outcome, ConfigResult::Outcome::Applied);
    EXPECT_EQ(r.switches, AllOn());
}

TEST(ConfigFile, PendingConfigOnTheState)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto state = std::make_unique<AppState>();
    state->ApplyStartValues();
    ASSERT_TRUE(state->FConfigPending);
    state->FFeatureVisible = Defaults();

    // No file: switches kept, never looked for again.
    EXPECT_TRUE(ApplyPendingConfig(*state, dir.path()));
    EXPECT_FALSE(state->FConfigPending);
    EXPECT_EQ(state->FFeatureVisible, Defaults());
    EXPECT_FALSE(ApplyPendingConfig(*state, dir.path()));

    // A bad file: defaults, tried again at the next activation; a good one then ends it.
    state->FConfigPending = true;
    state->FFeatureVisible = AllOn();
    QFile file(QDir(dir.path()).filePath("config.dat"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("!!!");
    file.close();
    EXPECT_TRUE(ApplyPendingConfig(*state, dir.path()));
    EXPECT_TRUE(state->FConfigPending);
    EXPECT_EQ(state->FFeatureVisible, Defaults());

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(kThree);
    file.close();
    EXPECT_TRUE(ApplyPendingConfig(*state, dir.path() + "/"));
    EXPECT_FALSE(state->FConfigPending);
    EXPECT_EQ(state->FFeatureVisible, With(Defaults(), {{1, false}, {2, false}, {3, true}}));
}
