#pragma once

// The models the settings codec harness decodes images into, in the order
// the first input byte chooses them (shared with the seed maker): the
// sample models of the shipped "lang.ini" in both framings, a model of every
// item kind in each settings family, and the forty-item model whose later
// items' bytes lie on other items' tables.

#include "sim/sim_identity.h"
#include "support/model_pose.h"
#include "ui/settings_codec_fixture.h"

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace fuzz {

struct CodecSample {
    codec_fixture::Device device;
    enum class Model { Shipped, EveryKind, FortyItems } model = Model::EveryKind;
    sim::SimIdentity identity; // of a shipped model
};

inline const std::vector<CodecSample>& CodecSamples()
{
    static const std::vector<CodecSample> samples = [] {
        std::vector<CodecSample> list;
        const struct {
            bool link;
            sim::SimIdentity id;
        } shipped[] = {
            {true, {"V2.10", "SKY-40A", "AIRPLANE_V2"}}, {true, {"V3.01", "TRELQUIST_456", "CAR_ESC"}},
            {true, {"V1.20", "KES-80HV", "Velmor ESC"}},  {true, {"V1.02", "SWIFT-60", "AIRPLANE_ESC"}},
            {false, {"V1.05", "QX4A-KZ", "BOAT_ESC"}},    {false, {"V3.01", "TRELQUIST_456", "CAR_ESC"}},
        };
        for (const auto& s : shipped)
            list.push_back({{"shipped", s.link, nullptr, nullptr}, CodecSample::Model::Shipped, s.id});
        for (const codec_fixture::Device& d : codec_fixture::kDevices)
            list.push_back({d, CodecSample::Model::EveryKind, {}});
        const codec_fixture::Device forty[] = {
            codec_fixture::kDevices[2], {"car, register framing", false, "CAR_ESC", "TRELQUIST_456A"},
            codec_fixture::kDevices[3], codec_fixture::kDevices[5], codec_fixture::kDevices[4]};
        for (const codec_fixture::Device& d : forty)
            list.push_back({d, CodecSample::Model::FortyItems, {}});
        for (CodecSample& s : list)
            if (s.model == CodecSample::Model::Shipped) {
                s.device.controller = s.identity.controller.c_str();
                s.device.hardware = s.identity.hardware.c_str();
            }
        return list;
    }();
    return samples;
}

// A shipped model read once: the loader is not what the harness tests.
inline const VERSION& ShippedModel(const sim::SimIdentity& id)
{
    static std::map<std::string, VERSION> models;
    const std::string key = id.controller + ' ' + id.hardware + ' ' + id.firmware;
    auto it = models.find(key);
    if (it == models.end())
        it = models.emplace(key, support::LoadModelFromFile(QStringLiteral(ESC_DATA_DIR "/lang.ini"), id)).first;
    return it->second;
}

// The pages of a sample, built as the window builds them.
inline std::unique_ptr<codec_fixture::Pages> BuildPages(const CodecSample& sample)
{
    std::optional<VERSION> model;
    if (sample.model == CodecSample::Model::Shipped)
        model = ShippedModel(sample.identity);
    else if (sample.model == CodecSample::Model::FortyItems)
        model = codec_fixture::FortyItems();
    auto pages = std::make_unique<codec_fixture::Pages>(sample.device, model);
    if (sample.model == CodecSample::Model::Shipped)
        pages->state->FFirmware = sample.identity.firmware;
    pages->Build();
    return pages;
}

} // namespace fuzz
