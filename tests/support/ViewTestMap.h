#pragma once
// A small metric map folder for the map view's tests: country "France" with
// its home view, one area layer of the view's (32) holding a red square
// around (0, 0), and one style sheet that fills it. At 1 m per pixel one map
// unit is one pixel. Link tv_mapbuilder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"
#include "tests/support/TestSupport.h"

namespace viewtest {

constexpr int kAreaLayer = 32;
constexpr float kSquareHalf = 60; // the red square spans -60..60 both ways
constexpr int kRed[3] = {200, 0, 0};
constexpr float kHomeX = 100, kHomeY = -50, kHomeScale = 4;

inline bool WriteViewTestMap(const std::string& root)
{
    using mapbuilder::ShapeSpec;
    const float h = kSquareHalf;
    mapbuilder::BlockSpec block;
    block.coordinateMode = 1;
    block.xmin = block.ymin = -2000;
    block.xmax = block.ymax = 2000;
    block.loadAll = 1;
    mapbuilder::CellSpec cell;
    cell.objectCount = 1;
    cell.columns = {mapbuilder::ShapeColumn({{ShapeSpec::Polyline(13, {-h, h, h, -h}, {-h, -h, h, h})}}),
                    mapbuilder::U8Column({1}), mapbuilder::I32Column({1})};
    cell.shapeColumn = 0;
    cell.classColumn = 1;
    block.cells[0] = cell;
    const mapbuilder::LayerSpec layer{kAreaLayer, "Zones", {block}};

    mapbuilder::CountryInfo info;
    info.name = "France";
    info.title = "Carte";
    info.version = "1.0";
    info.coordinateMode = 1;
    info.homeX = kHomeX;
    info.homeY = kHomeY;
    info.homeScale = kHomeScale;
    if (!mapbuilder::WriteCountry(root + "/Pays/France", info,
                                  {{mapbuilder::LayerMemberName(kAreaLayer), mapbuilder::EncodeLayer(layer)}}))
        return false;
    const std::string sheet = "[FORMAT MIRELUNE 1.0]\n<TITRE>\nEssai\n<ECHELLE>\n0\n\n"
                              "NOM:32-0\nID:32\nTYPE:0\nVISIBLE:1\n[FIN]\n"
                              "NOM:32-1\nID:32\nTYPE:1\nVISIBLE:1\nECHSURFACE:0,0,0\nCOLSURFACE:200,0,0,255\n[FIN]\n";
    std::filesystem::create_directories(root + "/Format/Res");
    std::ofstream file(root + "/Format/1essai.txt", std::ios::binary);
    file << sheet;
    return static_cast<bool>(file);
}

// The program's settings folder dir, with this map in dir/carto and the view
// centred on the red square at 1 m per pixel in format 0; moreUserValues
// (lines of the user settings' map key) are added.
inline void UseViewTestMap(const tvtest::TempDir& dir, const std::string& moreUserValues = "")
{
    setenv("TV_SETTINGS_DIR", dir.str().c_str(), 1);
    WriteViewTestMap(dir.file("carto"));
    tvtest::WriteFileBytes(dir.file("machine.reg"),
                           "[SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings]\n\"DossierCarto\"=\"" +
                               dir.file("carto") + "\"\n");
    tvtest::WriteFileBytes(dir.file("user.reg"), "[Software\\Dravelin\\Trevolunde\\Mirelune]\n"
                                                 "\"Position2D\"=\"1,WGS84,1.0000,+0.000000,+0.000000\"\n"
                                                 "\"Format2D\"=\"0\"\n" +
                                                     moreUserValues);
}

} // namespace viewtest
