/*
 * Matches a fixed table of border towns against GeoNames places by name and country code, and
 * turns each match into a locality point with its French label and a size class. The table is a
 * function-local static built on the first call, so pointers into it stay valid.
 * ForeignTownObjects keeps the most populous matching place for each table entry, then emits the
 * objects in table order.
 */
#include "tools/francemap/ForeignTowns.h"

#include <map>
#include <utility>

#include "tools/geoimport/TextEncoding.h"

namespace francemap {

// French names: the exonyms French atlases and dictionaries use (Genève,
// Bâle, Trèves, Courtrai, Vintimille...), the local name where French has no
// other (in Switzerland and Belgium the town's own French name).
const std::vector<ForeignTown>& ForeignTownTable()
{
    // The first field must equal the place's name exactly as the places spell it, since matching
    // compares the strings directly.
    static const std::vector<ForeignTown> kTowns = {
        // Switzerland
        {"Gen\xC3\xA8ve", "CH", "Gen\xC3\xA8ve"},
        {"Lausanne", "CH", "Lausanne"},
        {"Basel", "CH", "B\xC3\xA2le"},
        {"Bern", "CH", "Berne"},
        {"Biel/Bienne", "CH", "Bienne"},
        {"Neuch\xC3\xA2tel", "CH", "Neuch\xC3\xA2tel"},
        {"La Chaux-de-Fonds", "CH", "La Chaux-de-Fonds"},
        {"Del\xC3\xA9mont", "CH", "Del\xC3\xA9mont"},
        {"Porrentruy", "CH", "Porrentruy"},
        {"Fribourg", "CH", "Fribourg"},
        {"Yverdon-les-Bains", "CH", "Yverdon-les-Bains"},
        {"Nyon", "CH", "Nyon"},
        {"Vevey", "CH", "Vevey"},
        {"Montreux", "CH", "Montreux"},
        {"Monthey", "CH", "Monthey"},
        {"Carouge", "CH", "Carouge"},
        {"Lancy", "CH", "Lancy"},
        {"Vernier", "CH", "Vernier"},
        {"Meyrin", "CH", "Meyrin"},
        // Germany
        {"Freiburg", "DE", "Fribourg-en-Brisgau"},
        {"Saarbr\xC3\xBC" "cken", "DE", "Sarrebruck"},
        {"Trier", "DE", "Tr\xC3\xA8ves"},
        {"Karlsruhe", "DE", "Karlsruhe"},
        {"Offenburg", "DE", "Offenbourg"},
        {"Baden-Baden", "DE", "Baden-Baden"},
        {"Rastatt", "DE", "Rastatt"},
        {"Kehl", "DE", "Kehl"},
        {"L\xC3\xB6rrach", "DE", "L\xC3\xB6rrach"},
        {"Weil am Rhein", "DE", "Weil-am-Rhein"},
        // Belgium and Luxembourg
        {"Charleroi", "BE", "Charleroi"},
        {"Li\xC3\xA8ge", "BE", "Li\xC3\xA8ge"},
        {"Namur", "BE", "Namur"},
        {"Brugge", "BE", "Bruges"},
        {"Mons", "BE", "Mons"},
        {"Tournai", "BE", "Tournai"},
        {"Mouscron", "BE", "Mouscron"},
        {"Kortrijk", "BE", "Courtrai"},
        {"Ieper", "BE", "Ypres"},
        {"Arlon", "BE", "Arlon"},
        {"Luxembourg", "LU", "Luxembourg"},
        {"Esch-sur-Alzette", "LU", "Esch-sur-Alzette"},
        // Italy, Spain, Andorra
        {"Turin", "IT", "Turin"},
        {"San Remo", "IT", "San Remo"},
        {"Cuneo", "IT", "Coni"},
        {"Aosta", "IT", "Aoste"},
        {"Ventimiglia", "IT", "Vintimille"},
        {"Donostia / San Sebasti\xC3\xA1n", "ES", "Saint-S\xC3\xA9" "bastien"},
        {"Girona", "ES", "G\xC3\xA9rone"},
        {"Irun", "ES", "Irun"},
        {"Figueres", "ES", "Figueras"},
        {"Puigcerd\xC3\xA0", "ES", "Puigcerda"},
        {"Andorra la Vella", "AD", "Andorre-la-Vieille"},
        // Monaco, a country folder of its own whose streets the map draws
        {"Monaco", "MC", "Monaco"},
    };
    return kTowns;
}

uint8_t PopulationClass(long population)
{
    // Only the top bound is strict: 100000 gives 4 and 100001 gives 3, 5000 gives 5, and 999, zero
    // or a negative population gives 7.
    if (population > 100000)
        return 3;
    if (population >= 50000)
        return 4;
    if (population >= 5000)
        return 5;
    if (population >= 1000)
        return 6;
    return 7;
}

std::vector<MapObject> ForeignTownObjects(const std::vector<CityPopulation>& places)
{
    // Keyed by the pair (GeoNames name, country), so the same name in another country never
    // matches.
    std::map<std::pair<std::string, std::string>, const ForeignTown*> wanted;
    for (const ForeignTown& t : ForeignTownTable())
        wanted.emplace(std::pair{std::string(t.geonames), std::string(t.country)}, &t);
    std::map<const ForeignTown*, const CityPopulation*> found;
    for (const CityPopulation& c : places) {
        auto it = wanted.find({c.name, c.country});
        if (it == wanted.end())
            continue;
        // operator[] inserts a null pointer the first time an entry is seen. Only a strictly
        // larger population replaces it, so among equal populations the first place in the input
        // stays.
        const CityPopulation*& best = found[it->second];
        if (!best || c.population > best->population)
            best = &c;
    }
    std::vector<MapObject> out;
    for (const ForeignTown& t : ForeignTownTable()) {
        auto it = found.find(&t);
        // A table town with no matching place produces no object.
        if (it == found.end())
            continue;
        MapObject o;
        o.points.push_back(it->second->at);
        // The UTF-8 French name is converted to Windows-1252 for the label.
        o.label = geoimport::Utf8ToCp1252(t.french);
        // The class comes from the chosen place's population, so a place of 60000 gets class 4.
        o.classIndex = PopulationClass(it->second->population);
        out.push_back(std::move(o));
    }
    return out;
}

} // namespace francemap
