/*
 * Writes a small map folder with the map database builder and points a program's settings at it.
 * Each layer is one load-all block holding one cell, whose parallel columns carry the objects.
 * Tables refer to each other by row index, so a road's name reference 1 picks row 1 of layer 301.
 * WriteStreetMap encodes every layer as a package member, writes the country with its home view,
 * then writes the style sheet. UseStreetMap sets the settings folder, writes the map under it,
 * then writes the files that name the map folder.
 */
#include "tests/shell/viewmap/StreetMap.h"

#include "tools/mapbuilder/CountryWriter.h"
#include "tools/mapbuilder/LayerWriter.h"
#include "tools/mapbuilder/PackageWriter.h"
#include "tools/mapbuilder/RoadWriter.h"
#include "tools/mapbuilder/ShapeWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace streetmap {

namespace {

using mapbuilder::CellSpec;
using mapbuilder::LayerSpec;
using mapbuilder::ShapeSpec;

// One load-all block of one cell over the map's extent.
LayerSpec OneCellLayer(int32_t id, const std::string& name, CellSpec cell)
{
    // The extent, 2.3 to 2.4 by 48.8 to 48.9, holds every position the header declares: the street
    // at 48.85, the avenue at 48.8515, and the station and commune square up to 2.356 by 48.851.
    mapbuilder::BlockSpec block;
    block.loadAll = 1;
    block.coordinateMode = 0;
    block.xmin = 2.3f;
    block.ymin = 48.8f;
    block.xmax = 2.4f;
    block.ymax = 48.9f;
    block.cells[0] = std::move(cell);
    return {id, name, {std::move(block)}};
}

CellSpec TextCell(const std::vector<std::string>& texts, int32_t size)
{
    // One object per text, so each text's place in the list is the row other layers refer to; row
    // 0 stays empty in the name and word tables, and the header's references start at 1.
    CellSpec cell;
    cell.objectCount = static_cast<int32_t>(texts.size());
    cell.columns = {mapbuilder::FixedTextColumn(texts, size)};
    return cell;
}

mapbuilder::RoadSpec Road(int32_t id, float y)
{
    // Both roads run straight east from kStreetX0 to kStreetX1 at a constant y, with the same
    // fixed bytes, flags and length; only the id, y, ranges, towns and names differ.
    mapbuilder::RoadSpec r;
    r.id = id;
    r.classByte = 0x30;
    r.direction = 0x31;
    r.startByte = r.endByte = 1;
    r.flags = 1u | (1u << 10);
    r.length = 146;
    r.x = {kStreetX0, kStreetX1};
    r.y = {y, y};
    return r;
}

LayerSpec Streets()
{
    mapbuilder::RoadSpec rivoli = Road(1, kStreetY);
    // These match the header: even 2 to 100 go with rightUnit, odd 1 to 99 with leftUnit; at 55
    // percent along, the hover test reads number 56, in "Paris 2e".
    rivoli.firstRangeStart = 2;
    rivoli.firstRangeEnd = 100;
    rivoli.secondRangeStart = 1;
    rivoli.secondRangeEnd = 99;
    rivoli.leftUnit = kLeftTown;
    rivoli.rightUnit = kRightTown;
    rivoli.names = {RoadNameRef{kRivoliName, kRueWord, 1}};
    mapbuilder::RoadSpec opera = Road(2, kAvenueY);
    // No ranges are set and both sides lie in one town, so the hover text stays the same all along
    // the avenue.
    opera.leftUnit = opera.rightUnit = kRightTown;
    opera.names = {RoadNameRef{kOperaName, kAvenueWord, 1}};
    CellSpec cell;
    cell.objectCount = 2;
    cell.columns = {mapbuilder::RoadColumn({rivoli, opera})};
    cell.roadColumn = 0;
    return OneCellLayer(201, "Rues", std::move(cell));
}

LayerSpec Towns()
{
    CellSpec cell;
    cell.objectCount = 3;
    // The last column's 0, 1, 2 line up with the three rows of layer 10, so kLeftTown gets "Paris
    // 1er" and kRightTown "Paris 2e"; the first row is the commune area kAreaId.
    cell.columns = {mapbuilder::I32Column({kAreaId, kLeftTown, kRightTown}),
                    mapbuilder::I32Column({-1, 0, 0}), mapbuilder::U8Column({4, 5, 5}),
                    mapbuilder::U16Column({0, 1, 2})};
    return OneCellLayer(9, "Communes", std::move(cell));
}

LayerSpec PostCodes()
{
    // Codes in table form (blank-padded), in collation order; the left
    // town has two.
    CellSpec cell;
    cell.objectCount = 3;
    // The second column ties each code to a town: 75001 and 75045 to kLeftTown, 75002 alone to
    // kRightTown, the code the hover shows.
    cell.columns = {mapbuilder::FixedTextColumn({"75001   ", "75002   ", "75045   "}, 12),
                    mapbuilder::I32Column({kLeftTown, kRightTown, kLeftTown})};
    return OneCellLayer(16, "Codes postaux", std::move(cell));
}

LayerSpec Station()
{
    // Shapes, the name index into layer 80, (unused), the class byte.
    std::vector<int32_t> offsets;
    CellSpec cell;
    cell.objectCount = 1;
    cell.columns = {mapbuilder::ShapeColumn({{ShapeSpec::Point(kStationX, kStationY)}}),
                    mapbuilder::I32Column({1}), mapbuilder::I32Column({0}),
                    mapbuilder::U8Column({2})};
    // The class byte 2 is the header's station class; the style sheet has its own 81-2 entry with
    // TYPE:2 beside 81-0.
    cell.shapeColumn = 0;
    cell.classColumn = 3;
    cell.nameIndexColumn = 1;
    return OneCellLayer(81, "Points de communication", std::move(cell));
}

LayerSpec PointNames()
{
    CellSpec cell;
    cell.columns = {mapbuilder::TextPoolColumn({"Gare Saint-Lazare"}, nullptr)};
    cell.objectCount = 1;
    return OneCellLayer(80, "Noms des points", std::move(cell));
}

LayerSpec Commune()
{
    // The area id, the shapes, the name index into layer 30.
    CellSpec cell;
    cell.objectCount = 1;
    // The polyline visits the four corners of the kArea square; its name index 1 picks "Paris",
    // row 1 of layer 30.
    cell.columns = {mapbuilder::I32Column({kAreaId}),
                    mapbuilder::ShapeColumn({{ShapeSpec::Polyline(
                        13, {kAreaX0, kAreaX1, kAreaX1, kAreaX0},
                        {kAreaY0, kAreaY0, kAreaY1, kAreaY1})}}),
                    mapbuilder::I32Column({1})};
    cell.shapeColumn = 1;
    return OneCellLayer(34, "Communes", std::move(cell));
}

std::string StyleSheet()
{
    // Each section runs from NOM to [FIN]; only layers 201, 81 (types 0 and 2) and 34 get one, so
    // the table layers carry no drawing settings.
    return "[FORMAT MIRELUNE 1.0]\n<TITRE>\nPlan\n<ECHELLE>\n0\n\n"
           "NOM:201-0\nID:201\nTYPE:0\nVISIBLE:1\nECHROUTE:0,0,0\nPIXROUTE:6,6\n"
           "COLROUTEF:80,80,80,255\nCOLROUTET:255,255,0,255\n[FIN]\n"
           "NOM:81-0\nID:81\nTYPE:0\nVISIBLE:1\n[FIN]\n"
           "NOM:81-2\nID:81\nTYPE:2\nVISIBLE:1\nECHPOINT:0,0,0\nCOLPOINT:255,0,0,255\n"
           "PIXPOINT:7,7\n[FIN]\n"
           "NOM:34-0\nID:34\nTYPE:0\nVISIBLE:1\nECHCONTOUR:0,0,0\nCOLCONTOUR:0,0,0,255\n"
           "PIXCONTOUR:1,1\n[FIN]\n";
}

} // namespace

bool WriteStreetMap(const std::string& root)
{
    // Rows 1 to 5 of the name table match the header's name references; layer 300 repeats the type
    // words in the short form "Av.".
    const std::vector<LayerSpec> layers = {
        Streets(),
        OneCellLayer(301, "Noms de voie",
                     TextCell({"", "de Rivoli", "A 13", "Porte Maillot", " ", "de l'Op\xE9ra"}, 16)),
        OneCellLayer(304, "Types de voie", TextCell({"", "Rue", "Avenue"}, 8)),
        OneCellLayer(300, "Types de voie (feuille de route)", TextCell({"", "Rue", "Av."}, 8)),
        Towns(),
        OneCellLayer(10, "Noms de communes", TextCell({"Paris", "Paris 1er", "Paris 2e"}, 16)),
        PostCodes(),
        Station(),
        PointNames(),
        Commune(),
        OneCellLayer(30, "Noms de zones", TextCell({"", "Paris"}, 16)),
    };
    std::vector<mapbuilder::PackageMember> members;
    for (const auto& layer : layers)
        members.push_back({mapbuilder::LayerMemberName(layer.id), mapbuilder::EncodeLayer(layer)});
    mapbuilder::CountryInfo info;
    info.name = "France";
    info.title = "Plan";
    info.version = "1.0";
    info.aliases = {"France"};
    // The home view is the street's midpoint at scale 1, where the program opens when no user
    // values override it.
    info.homeX = kStreetX0 + (kStreetX1 - kStreetX0) / 2;
    info.homeY = kStreetY;
    info.homeScale = 1;
    // A failed country write stops here, before Format is touched.
    if (!mapbuilder::WriteCountry(root + "/Pays/France", info, members))
        return false;
    std::error_code ec;
    // Errors land in ec instead of throwing; if the folder cannot be made, the sheet cannot open
    // and the stream test below returns false.
    std::filesystem::create_directories(root + "/Format/Res", ec);
    std::ofstream sheet(root + "/Format/" + kSheet, std::ios::binary | std::ios::trunc);
    sheet << StyleSheet();
    return static_cast<bool>(sheet);
}

bool UseStreetMap(const std::string& dir, const std::string& userValues)
{
    // This replaces any earlier value, and it stays set even if the map write below fails.
    setenv("TV_SETTINGS_DIR", dir.c_str(), 1);
    const std::string map = dir + "/carto";
    if (!WriteStreetMap(map))
        return false;
    std::ofstream machine(dir + "/machine.reg", std::ios::binary | std::ios::trunc);
    // The doubled backslashes in the literal become single ones in the file.
    machine << "[SOFTWARE\\Dravelin\\Trevolunde\\Mirelune\\Settings]\n\"DossierCarto\"=\"" << map << "\"\n";
    // Without user values no user file is written, and only the machine file's state counts.
    if (userValues.empty())
        return static_cast<bool>(machine);
    std::ofstream user(dir + "/user.reg", std::ios::binary | std::ios::trunc);
    user << "[Software\\Dravelin\\Trevolunde\\Mirelune]\n" << userValues;
    return machine && user;
}

} // namespace streetmap
