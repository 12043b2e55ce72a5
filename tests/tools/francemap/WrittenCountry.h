#pragma once
// Layers of a test written as the country "France" of a temporary map
// folder, and opened the way their readers open them.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "mapengine/mapdb/CellColumn.h"
#include "mapengine/mapdb/ColumnRef.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "tests/support/TestSupport.h"
#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"

struct WrittenCountry {
    tvtest::TempDir dir;
    CMapCountry country;
    std::vector<std::unique_ptr<CMapLayer>> layers;

    explicit WrittenCountry(const std::vector<mapbuilder::LayerSpec>& specs)
    {
        std::vector<mapbuilder::PackageMember> members;
        for (const auto& layer : specs)
            members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
        mapbuilder::CountryInfo info;
        info.name = info.title = "France";
        EXPECT_TRUE(mapbuilder::WriteCountry(dir.str() + "/France", info, members));
        country.Open((dir.str() + "/France/").c_str(), 0);
    }

    // The layer loaded whole (light: anchors and extents only, as the
    // geocoder loads its area tables); null when the country has no file of it.
    CMapLayer* Open(int id, bool light)
    {
        auto layer = std::make_unique<CMapLayer>(id);
        if (!layer->OpenForCountry(&country))
            return nullptr;
        light ? layer->LoadAllCellsLight() : layer->LoadAllCells();
        layers.push_back(std::move(layer));
        return layers.back().get();
    }

    const ColumnData* Column(CMapLayer* layer, int index)
    {
        ColumnRef ref;
        layer->GetColumn(ref, &country, 0, 0, index, 0);
        return ref.column ? &ref.column->Data() : nullptr;
    }
};
