// The builder's text description: written, then read back with the readers.
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "tests/support/TestSupport.h"
#include "tools/mapbuilder/TextDescription.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace mapbuilder;

namespace {

const char* kDescription = R"(# a small map
country France
title France m\xE9tropolitaine
home 2.35 46.5 2000
alias FRANCE
alias R\xC9PUBLIQUE
layer 300 Communes
block 0 0 0 0 40 10 50 10 10 20
area 3 Paris 2.0 48.5 2.8 48.5 2.8 49.1 2.0 49.1
point 1 - 4.8 45.7
line 2 Seine 2.1 48.6 2.5 48.9
)";

std::string WithBytes(std::string text)
{
    // The description is Windows-1252 bytes: turn the \xNN marks above into bytes.
    for (size_t at; (at = text.find("\\x")) != std::string::npos;)
        text.replace(at, 4, 1, static_cast<char>(std::stoi(text.substr(at + 2, 2), nullptr, 16)));
    return text;
}

TEST(TextDescription, WritesAMapTheReadersOpen)
{
    std::istringstream in(WithBytes(kDescription));
    CountrySpec spec;
    std::string error;
    ASSERT_TRUE(ParseDescription(in, spec, error)) << error;
    tvtest::TempDir dir;
    ASSERT_TRUE(WriteMapDatabase(dir.str(), spec, error)) << error;

    CMapCountry country;
    country.Open(dir.file("Pays/France").c_str(), 0);
    EXPECT_STREQ(country.GetTitle(), "France m\xE9tropolitaine");
    EXPECT_FLOAT_EQ(country.GetHomeScale(), 2000);
    ASSERT_EQ(country.GetAliasCount(), 2);
    EXPECT_STREQ(country.GetAlias(1), "R\xC9PUBLIQUE");

    CMapLayer layer(300);
    ASSERT_TRUE(layer.OpenForCountry(&country));
    EXPECT_EQ(layer.LoadAllCells(), 1);
    CLayerFile* file = layer.FindFile(&country);
    EXPECT_STREQ(file->GetName(), "Communes");
    const CLayerBlock* block = file->GetBlock(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetMargin(), 20);

    // Paris and the Seine share the cell of (2, 48); the area holds a point of it.
    int cell = 0;
    ASSERT_TRUE(block->GetGrid().CellAt(2.4, 48.8, cell));
    const CLayerCell* c = block->GetCell(cell);
    ASSERT_TRUE(c->IsLoaded());
    EXPECT_EQ(c->GetObjectCount(), 2);
    ColumnRef ref;
    file->GetColumn(ref, 0, cell, c->LabelColumnIndex(), 1);
    EXPECT_STREQ(static_cast<const char*>(ref.value), "Seine");
    int classValue = 0;
    CMapCountry* found = nullptr;
    // The class column holds bytes: no 32-bit value to give.
    EXPECT_FALSE(layer.HitShape(2.4f, 48.8f, c->ClassColumnIndex(), classValue, found));
    file->GetColumn(ref, 0, cell, c->ClassColumnIndex(), 0);
    EXPECT_EQ(*static_cast<const uint8_t*>(ref.value), 3);
}

TEST(TextDescription, RefusesWhatItDoesNotUnderstand)
{
    const char* bad[] = {
        "country X\npoint 1 - 0 0\n",                              // object before any block
        "country X\nlayer 1 L\nblock 0 0 0 0 0 1 1 0 1 0\n",       // grid of no columns
        "country X\nlayer 1 L\nblock 0 0 0 0 0 1 1 1 1 0\nline 1 a 0.5 0.5\n", // line of one point
        "country X\nlayer 1 L\nblock 0 0 0 0 0 1 1 1 1 0\npoint 1 a 5 5\n",     // outside the block
        "country ../X\n",
        "title no country\n",
        "country X\nfrobnicate\n",
    };
    for (const char* text : bad) {
        std::istringstream in(text);
        CountrySpec spec;
        std::string error;
        EXPECT_FALSE(ParseDescription(in, spec, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
