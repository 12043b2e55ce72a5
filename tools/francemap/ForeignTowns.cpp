#include "tools/francemap/ForeignTowns.h"

#include <cstdlib>
#include <map>
#include <utility>

#include "tools/geoimport/TextEncoding.h"

namespace francemap {

// French names: the exonyms French atlases and dictionaries use (Genève,
// Bâle, Trèves, Courtrai, Vintimille...), the local name where French has no
// other (in Switzerland and Belgium the town's own French name). Classes from
// the towns' official populations of the early 2020s (the national
// statistics offices): 3 over 100,000, 4 from 50,000, 5 from 5,000.
const std::vector<ForeignTown>& ForeignTownTable()
{
    static const std::vector<ForeignTown> kTowns = {
        // Switzerland
        {"Geneva", "CH", "Gen\xC3\xA8ve", 3},
        {"Lausanne", "CH", "Lausanne", 3},
        {"Basel", "CH", "B\xC3\xA2le", 3},
        {"Bern", "CH", "Berne", 3},
        {"Biel/Bienne", "CH", "Bienne", 4},
        {"Neuch\xC3\xA2tel", "CH", "Neuch\xC3\xA2tel", 5},
        {"La Chaux-de-Fonds", "CH", "La Chaux-de-Fonds", 5},
        {"Del\xC3\xA9mont", "CH", "Del\xC3\xA9mont", 5},
        {"Porrentruy", "CH", "Porrentruy", 5},
        {"Fribourg", "CH", "Fribourg", 5},
        {"Yverdon-les-Bains", "CH", "Yverdon-les-Bains", 5},
        {"Nyon", "CH", "Nyon", 5},
        {"Vevey", "CH", "Vevey", 5},
        {"Montreux", "CH", "Montreux", 5},
        {"Monthey", "CH", "Monthey", 5},
        {"Carouge", "CH", "Carouge", 5},
        {"Lancy", "CH", "Lancy", 5},
        {"Vernier", "CH", "Vernier", 5},
        {"Meyrin", "CH", "Meyrin", 5},
        // Germany
        {"Freiburg", "DE", "Fribourg-en-Brisgau", 3},
        {"Saarbr\xC3\xBC" "cken", "DE", "Sarrebruck", 3},
        {"Trier", "DE", "Tr\xC3\xA8ves", 3},
        {"Karlsruhe", "DE", "Karlsruhe", 3},
        {"Offenburg", "DE", "Offenbourg", 4},
        {"Baden-Baden", "DE", "Baden-Baden", 4},
        {"Rastatt", "DE", "Rastatt", 4},
        {"Kehl", "DE", "Kehl", 5},
        {"L\xC3\xB6rrach", "DE", "L\xC3\xB6rrach", 5},
        {"Weil am Rhein", "DE", "Weil-am-Rhein", 5},
        // Belgium and Luxembourg
        {"Charleroi", "BE", "Charleroi", 3},
        {"Li\xC3\xA8ge", "BE", "Li\xC3\xA8ge", 3},
        {"Namur", "BE", "Namur", 3},
        {"Brugge", "BE", "Bruges", 3},
        {"Mons", "BE", "Mons", 4},
        {"Tournai", "BE", "Tournai", 4},
        {"Mouscron", "BE", "Mouscron", 4},
        {"Kortrijk", "BE", "Courtrai", 4},
        {"Ieper", "BE", "Ypres", 5},
        {"Arlon", "BE", "Arlon", 5},
        {"Luxembourg", "LU", "Luxembourg", 3},
        {"Esch-sur-Alzette", "LU", "Esch-sur-Alzette", 5},
        // Italy, Spain, Andorra
        {"Turin", "IT", "Turin", 3},
        {"Sanremo", "IT", "San Remo", 4},
        {"Cuneo", "IT", "Coni", 4},
        {"Aosta", "IT", "Aoste", 5},
        {"Ventimiglia", "IT", "Vintimille", 5},
        {"Donostia / San Sebasti\xC3\xA1n", "ES", "Saint-S\xC3\xA9" "bastien", 3},
        {"Girona", "ES", "G\xC3\xA9rone", 3},
        {"Irun", "ES", "Irun", 4},
        {"Figueres", "ES", "Figueras", 5},
        {"Puigcerd\xC3\xA0", "ES", "Puigcerda", 5},
        {"Andorra la Vella", "AD", "Andorre-la-Vieille", 5},
    };
    return kTowns;
}

std::vector<MapObject> ForeignTownObjects(const nlohmann::json& cities)
{
    std::map<std::pair<std::string, std::string>, const ForeignTown*> wanted;
    for (const ForeignTown& t : ForeignTownTable())
        wanted.emplace(std::pair{std::string(t.geonames), std::string(t.country)}, &t);
    std::vector<MapObject> out;
    if (!cities.is_array())
        return out;
    for (const auto& c : cities) {
        if (!c.is_object())
            continue;
        auto it = wanted.find({c.value("name", ""), c.value("country", "")});
        if (it == wanted.end())
            continue;
        MapObject o;
        o.points.push_back({std::atof(c.value("lng", "0").c_str()), std::atof(c.value("lat", "0").c_str())});
        o.label = geoimport::Utf8ToCp1252(it->second->french);
        o.classIndex = it->second->classIndex;
        out.push_back(std::move(o));
        wanted.erase(it);
    }
    return out;
}

} // namespace francemap
