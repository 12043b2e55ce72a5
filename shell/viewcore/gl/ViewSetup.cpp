/*
 * Connects the engine settings to the map engine. LoadViewEngine loads the countries first, then
 * copies the home view, which needs a current country. It then loads the formats and layers and
 * sets the engine's view last, from the settings it has settled. SaveViewToSettings copies the
 * view back, UnloadedFormatsMessage builds the text about sheets that failed, and ZoomAboutPoint
 * zooms about the pointer.
 */
#include "shell/viewcore/gl/ViewSetup.h"

#include "mapengine/engine/MapEngine.h"
#include "mapengine/mapdb/MapCountry.h"
#include "mapengine/mapdb/MapLayer.h"
#include "mapengine/settings/MapSettings.h"
#include "platform/settings/FolderPaths.h"
#include "shell/framecore/MapFormatSource.h"
#include "shell/framecore/ProfileBits.h"

namespace {

void LoadCountries(CMapEngine& engine, const CMapSettings& settings)
{
    // Country i of the settings is loaded with id i; one that does not load is skipped.
    for (int i = 0; i < settings.GetCountryCount(); ++i) {
        CMapCountry* country = engine.FindOrLoadCountry(settings.GetCountryFolder(i), i);
        if (!country)
            continue;
        country->SetCurrent(settings.IsCountryCurrent(i));
        country->SetShown(settings.IsCountryShown(i));
    }
    // When no country was marked current, id 0 is made current so the home view below has a
    // source.
    if (!engine.GetCurrentCountry())
        engine.SetCurrentCountry(0);
}

void CopyHomeView(const CMapEngine& engine, CMapSettings& settings)
{
    const CMapCountry* home = engine.GetCurrentCountry();
    // A stored position wins; the home view only fills settings that have none.
    if (!settings.m_positionNotStored || !home)
        return;
    settings.m_coordinateMode = home->GetCoordinateMode();
    settings.m_datum = home->GetDatum();
    settings.m_scale = home->GetHomeScale();
    settings.m_x = home->GetHomeX();
    settings.m_y = home->GetHomeY();
}

const char* ProblemText(FormatLoadProblem problem)
{
    switch (problem) {
    case FormatLoadProblem::NotAFile: return "ce n'est pas un fichier ordinaire";
    case FormatLoadProblem::Empty: return "le fichier est vide";
    case FormatLoadProblem::NotAStyleSheet: return "ce n'est pas une feuille de style de carte";
    case FormatLoadProblem::NoStyles: return "la feuille ne d\xE9" "crit aucune couche de la carte";
    case FormatLoadProblem::Cut:
        return "la feuille s'arr\xEAte au milieu de la description d'une couche (sans sa ligne [FIN]) : elle est "
               "incompl\xE8te";
    case FormatLoadProblem::Unreadable:
    // Both fall through to the general message that the file is missing or unreadable.
    case FormatLoadProblem::NoProblem: break;
    }
    return "le fichier est introuvable ou illisible";
}

} // namespace

std::vector<UnloadedFormat> LoadViewEngine(CMapEngine& engine, CMapSettings& settings)
{
    LoadCountries(engine, settings);
    CopyHomeView(engine, settings);
    std::vector<UnloadedFormat> unloaded;
    for (int i = 0; i < settings.GetFormatCount(); ++i) {
        FormatLoadProblem problem = FormatLoadProblem::NoProblem;
        if (CMapFormat* format = engine.FindOrLoadFormat(settings.GetFormatFile(i), i, &problem))
            WriteLayerBits(settings, format, i);
        else
            unloaded.push_back({settings.GetFormatFile(i) ? settings.GetFormatFile(i) : "", problem});
    }
    // Whole layers load all their cells now; on-demand layers are only created here.
    for (int id : kWholeLayers)
        if (CMapLayer* layer = engine.FindOrCreateLayer(id))
            layer->LoadAllCells();
    for (int id : kOnDemandLayers)
        engine.FindOrCreateLayer(id);
    // A stored format the map folder does not have, or whose sheet is
    // damaged, would paint nothing at all: a sheet that loaded stands in.
    settings.m_currentFormat = UsableFormatId(engine, settings.m_currentFormat, settings.GetFormatCount());
    // Runs last, after the home view and the usable format have been written into the settings.
    engine.SetView(settings.m_coordinateMode, settings.m_datum.c_str(), settings.m_scale, settings.m_x,
                   settings.m_y, settings.m_currentFormat);
    return unloaded;
}

std::string UnloadedFormatsMessage(const std::vector<UnloadedFormat>& unloaded, bool anyLoaded)
{
    if (unloaded.empty())
        return {};
    // Writes one line per sheet, its path turned from UTF-8 into Windows-1252 like the fixed text,
    // then one closing sentence chosen by anyLoaded.
    std::string text = unloaded.size() == 1 ? "Le format de carte suivant n'a pas pu \xEAtre lu :"
                                            : "Les formats de carte suivants n'ont pas pu \xEAtre lus :";
    for (const UnloadedFormat& u : unloaded)
        text += "\n" + tvc::Utf8ToCp1252(u.path) + " : " + ProblemText(u.problem) + ".";
    text += anyLoaded ? "\nLes autres formats restent propos\xE9s." : "\nAucun format ne permet de dessiner la carte.";
    return text;
}

void SaveViewToSettings(const CMapEngine& engine, CMapSettings& settings)
{
    const mapview::CMapView& view = engine.GetView();
    settings.m_coordinateMode = view.GetMode();
    settings.m_datum = view.GetDatum();
    settings.m_scale = engine.GetScale();
    settings.m_x = view.CenterX();
    settings.m_y = view.CenterY();
    settings.m_currentFormat = engine.GetFormatId();
    // Only countries the engine holds are written; the others keep their stored flags.
    for (int i = 0; i < settings.GetCountryCount(); ++i)
        if (const CMapCountry* country = engine.FindCountry(i)) {
            settings.SetCountryCurrent(i, country->IsCurrent());
            settings.SetCountryShown(i, country->IsShown());
        }
}

void ZoomAboutPoint(CMapEngine& engine, bool in, float factor, float x, float y)
{
    const mapview::CMapView& view = engine.GetView();
    // Written as not-greater-than-zero, so a NaN scale also returns without zooming.
    if (!(view.PixelsPerUnitX() > 0) || !(view.PixelsPerUnitY() > 0))
        return;
    // The point under the pointer, by the inverse of MapToScreen.
    float cx = 0, cy = 0;
    engine.MapToScreen(view.CenterX(), view.CenterY(), cx, cy);
    // Screen offset over pixels per unit: a pointer 100 pixels right of the centre at 2 pixels per
    // unit lies 50 units further in x.
    const float px = view.CenterX() + (x - cx) / view.PixelsPerUnitX();
    const float py = view.CenterY() + (y - cy) / view.PixelsPerUnitY();
    if (in)
        engine.ZoomIn(factor);
    else
        engine.ZoomOut(factor);
    // The centre moves so that the point comes back under the pointer. In
    // the geographic mode the pixels per degree of longitude follow the
    // centre's latitude: a second step takes up what the first one moved.
    for (int step = 0; step < 2; ++step) {
        float sx = 0, sy = 0;
        engine.MapToScreen(px, py, sx, sy);
        // Each step moves the centre by how far the point now lands from the pointer, converted to
        // map units.
        engine.SetCenter(view.CenterX() + (sx - x) / view.PixelsPerUnitX(),
                         view.CenterY() + (sy - y) / view.PixelsPerUnitY());
    }
}
