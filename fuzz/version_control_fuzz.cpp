// "version_control.ini" beside a model database: batches of versions, the
// interim versions between them and their readme texts, through the
// catalogue and the upgrade decision.
#include "core/ini_document.h"
#include "firmware/catalogue_rules.h"
#include "firmware/upgrade_path.h"
#include "firmware/version_control.h"
#include "fuzz_support.h"

#include <algorithm>

const fuzz::Application fuzz::kApplication = fuzz::Application::None;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    IniDocument ini = IniDocument::FromText(fuzz::Text(data, size));
    const QStringList sections = ini.SectionNames();
    if (sections.isEmpty())
        return 0;
    // Only the first section of the file is taken as the version-control section; the rest are
    // ignored.
    const VersionControl control(ini, sections.first());
    const int batches = control.BatchCount();

    std::vector<QString> stored;
    // Batches are numbered from 1, and at most 50 are walked so that a large batch count cannot
    // make a single run unbounded.
    for (int n = 1; n <= std::min(batches, 50); ++n) {
        int lastIndex = 0;
        for (const VersionControl::Entry& entry : control.BatchEntries(n)) {
            // Each entry of batch n must say it belongs to batch n, and the indices must never
            // decrease within the batch.
            FUZZ_CHECK(entry.batch == n && entry.index >= lastIndex, fuzz::Printable(entry.version));
            lastIndex = entry.index;
            const int lowest = control.BatchOf(entry.version);
            // A version may also appear in an earlier batch, so BatchOf is checked to give a batch
            // from 1 up to the current n.
            FUZZ_CHECK(lowest >= 1 && lowest <= n, fuzz::Printable(entry.version));
            stored.push_back(entry.version);
            (void)control.Readme(n % 2, entry.version);
        }
        (void)control.Up(n);
        (void)control.Down(n);
    }
    // Reversed so that the versions from the highest batches are the first up to 8 tried as
    // installed firmware.
    std::reverse(stored.begin(), stored.end());
    for (std::size_t i = 0; i < stored.size() && i < 8; ++i) {
        const QString& firmware = stored[i];
        const CatalogueList list = BuildCatalogue(stored, control, firmware);
        for (const QString& entry : list.entries) {
            const QString target = TargetVersion(entry, list.strippedVersions);
            const UpgradePlan plan = PlanUpgrade(control, firmware, target);
            // A Direct plan must join two versions of the same batch, and an Interim plan must
            // name the interim version it passes through.
            if (plan.kind == UpgradePlan::Kind::Direct)
                FUZZ_CHECK(control.BatchOf(firmware) == control.BatchOf(target), fuzz::Printable(target));
            if (plan.kind == UpgradePlan::Kind::Interim)
                FUZZ_CHECK(!plan.interim.isEmpty(), fuzz::Printable(target));
        }
    }
    return 0;
}
