/*
 * Loads a map format: a text whose first line is a fixed marker, then header tag lines each
 * followed by a value line, then style records up to the end. CMapFormat owns every CLayerStyle it
 * reads through the pointer list m_styles. The same pointers are also indexed by sheet order, by
 * layer id and by layer-and-class key. AddStyle fills all four of these, RemoveAllStyles clears
 * them together, and any failed load empties them again. Prepare hands textures and fonts to an
 * IStyleResources once, and the accessors find styles by layer and class to read or set their
 * visible, label and contour flags.
 */
#include "mapengine/style/MapFormat.h"

#include <algorithm>
#include <array>
#include <cerrno>

#include "mapengine/style/StyleSheetReader.h"
#include "platform/settings/FileBytes.h"

using namespace stylevalue;

namespace {

// This is compared with the whole first line; any other first line makes the text NotAStyleSheet.
constexpr std::string_view kFirstLine = "[FORMAT MIRELUNE 1.0]";

using ApplyTag = void (*)(CMapFormat&, std::string_view);

// A header tag, matched against a whole line, together with the setter that stores the line after
// it.
struct HeaderTag {
    std::string_view tag;
    ApplyTag apply;
};

// Any nonzero number gives 1, so "5" and "-1" both switch the option on.
uint8_t Switch(std::string_view v) { return ReadInt(v) != 0 ? 1 : 0; }

#define TAG(name, ...) HeaderTag{name, [](CMapFormat& f, std::string_view v) { __VA_ARGS__; }}
// ReadHeader scans these in order. <IDGRAPHE> fills both entries of statIds from its single value
// line.
const std::array kHeaderTags = {
    TAG("<TITRE>", f.title = CutText(v, CMapFormat::kTitleMax)),
    TAG("<ECHELLE>", f.showScaleBar = Switch(v)),
    TAG("<CARROYAGE>", f.showGrid = Switch(v)),
    TAG("<IDGRAPHE>", ReadIntList(v, f.statIds, 2)),
    TAG("<TITREGRAPHE>", f.showStatTitle = Switch(v)),
    TAG("<COULEURGRAPHE>", f.showStatLegend = Switch(v)),
    TAG("<STATEXT>", f.showStatText = Switch(v)),
    TAG("<CLIENT>", f.showClients = Switch(v)),
    TAG("<NOMCLIENT>", f.showClientNames = Switch(v)),
    TAG("<CERCLECLIENT>", f.showClientCircles = Switch(v)),
    TAG("<CONTACT>", f.showContacts = Switch(v)),
    TAG("<NOMCONTACT>", f.showContactNames = Switch(v)),
};
#undef TAG

// The flag that each pair of accessors reads and writes.
int32_t& VisibleFlag(CLayerStyle& s) { return s.visible; }
int32_t& LabelFlag(CLayerStyle& s) { return s.enabled[kStyleLabel]; }
int32_t& ContourFlag(CLayerStyle& s) { return s.enabled[kStyleContour]; }

// The value is narrowed to uint8_t before it is stored: 1 stays 1, but 256 becomes 0. A missing
// style makes this do nothing.
void SetFlag(CLayerStyle* style, int32_t& (*flag)(CLayerStyle&), int value)
{
    if (style)
        flag(*style) = uint8_t(value);
}

// Any nonzero flag reads as 1, and a missing style reads as 0, the same as a cleared flag.
void GetFlag(CLayerStyle* style, int32_t& (*flag)(CLayerStyle&), uint8_t& value)
{
    value = style && flag(*style) != 0 ? 1 : 0;
}

// Puts the layer id in the high 32 bits and the class index in the low 32 bits, each as unsigned.
// Layer 3, class 5 gives 0x0000000300000005, and a class of -1 becomes 0xFFFFFFFF in the low half.
uint64_t StyleKey(int layerId, int classIndex)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(layerId)) << 32) | static_cast<uint32_t>(classIndex);
}

} // namespace

bool CMapFormat::Load(const std::string& path, FormatLoadProblem* problem)
{
    RemoveAllStyles();
    filePath = CutText(path, kPathMax);
    FormatLoadProblem found = FormatLoadProblem::NoProblem;
    std::string text;
    // errno is read right after the failed read. A directory or an invalid path becomes NotAFile,
    // and any other failure becomes Unreadable.
    if (!tvsettings::ReadRegularFile(path, text))
        found = errno == EISDIR || errno == EINVAL ? FormatLoadProblem::NotAFile : FormatLoadProblem::Unreadable;
    else if (text.empty())
        found = FormatLoadProblem::Empty;
    else
        LoadText(path, text, &found);
    if (problem)
        *problem = found;
    return found == FormatLoadProblem::NoProblem;
}

bool CMapFormat::LoadText(const std::string& path, std::string_view text, FormatLoadProblem* problem)
{
    RemoveAllStyles();
    // filePath is set even when the load fails while the styles are removed, so a failed load
    // leaves an empty format that still names its file.
    filePath = CutText(path, kPathMax);
    CStyleSheetReader reader(text);
    std::string_view line;
    FormatLoadProblem found = FormatLoadProblem::NotAStyleSheet;
    // The header is read only after an exact first line, and ReadStyles' result then decides
    // success.
    if (reader.ReadLine(line) && line == kFirstLine) {
        ReadHeader(reader);
        found = ReadStyles(reader);
    }
    if (found != FormatLoadProblem::NoProblem)
        RemoveAllStyles();
    if (problem)
        *problem = found;
    return found == FormatLoadProblem::NoProblem;
}

// The records up to the end of the text. Lines between records that hold no
// key are ignored; a record begun (a key read) and never ended is a cut file.
FormatLoadProblem CMapFormat::ReadStyles(CStyleSheetReader& reader)
{
    for (;;) {
        auto style = std::make_unique<CLayerStyle>();
        bool begun = false;
        // false means the text ended. If a key line was read since the last "[FIN]", the file is
        // Cut; otherwise only keyless lines followed the last record.
        if (!style->Read(reader, &begun)) {
            if (begun)
                return FormatLoadProblem::Cut;
            break;
        }
        AddStyle(std::move(style));
    }
    // A sheet with no records gives NoStyles, which LoadText treats as a failure.
    return m_order.empty() ? FormatLoadProblem::NoStyles : FormatLoadProblem::NoProblem;
}

void CMapFormat::AddStyle(std::unique_ptr<CLayerStyle> style)
{
    // The count is taken before AddTail, so the first record gets 0 and each record's number
    // matches its index in m_order.
    style->sheetOrder = m_styles.GetCount();
    // From here on the pointer is owned through m_styles and deleted by RemoveAllStyles. The other
    // three indexes hold it without owning it.
    CLayerStyle* s = style.release();
    m_styles.AddTail(s);
    m_order.push_back(s);
    m_byLayer[s->layerId].push_back(s);
    m_firstOfKey.emplace(StyleKey(s->layerId, s->classIndex), s);
}

void CMapFormat::ReadHeader(CStyleSheetReader& reader)
{
    std::string_view line;
    // Stops at the first empty line, which ends the header, or at the end of the text. Lines that
    // are not a known tag are skipped.
    while (reader.ReadLine(line) && !line.empty()) {
        auto tag = std::find_if(kHeaderTags.begin(), kHeaderTags.end(), [&](const HeaderTag& t) { return t.tag == line; });
        if (tag == kHeaderTags.end())
            continue;
        std::string_view value;
        // The value is the line after its tag. An empty value is still applied, and then ends the
        // header just as an empty tag line would.
        if (!reader.ReadLine(value))
            return;
        tag->apply(*this, value);
        if (value.empty())
            return;
    }
}

void CMapFormat::Prepare(IStyleResources& resources)
{
    // prepared is set only once a folder has been found, so a sheet whose path has no Format
    // folder is tried again on every call.
    if (prepared)
        return;
    std::string folder = TextureFolderOf(filePath);
    if (folder.empty())
        return;
    // Textures are created and the folder is set before any style's Prepare calls FindOrLoad.
    resources.CreateTextures();
    resources.SetTextureFolder(folder);
    resources.FindOrLoadFont("Arial12.bmp");
    PointerListNode* cur = nullptr;
    for (void* p = m_styles.GetFirst(cur); cur; p = m_styles.GetNext(cur))
        static_cast<CLayerStyle*>(p)->Prepare(resources);
    prepared = 1;
}

void CMapFormat::RemoveAllStyles()
{
    PointerListNode* cur = nullptr;
    // Each pointer is deleted once, through the owning list, before the indexes that share it are
    // cleared.
    for (void* p = m_styles.GetFirst(cur); cur; p = m_styles.GetNext(cur))
        delete static_cast<CLayerStyle*>(p);
    m_styles.RemoveAll();
    m_order.clear();
    m_byLayer.clear();
    m_firstOfKey.clear();
}

const CLayerStyle* CMapFormat::GetStyle(int i) const
{
    // The index is in sheet order; a negative or too-large index gives nullptr.
    return i >= 0 && static_cast<size_t>(i) < m_order.size() ? m_order[static_cast<size_t>(i)] : nullptr;
}

CLayerStyle* CMapFormat::FindStyle(int layerId, int classIndex) const
{
    const auto found = m_firstOfKey.find(StyleKey(layerId, classIndex));
    return found == m_firstOfKey.end() ? nullptr : found->second;
}

const std::vector<const CLayerStyle*>& CMapFormat::StylesOfLayer(int layerId) const
{
    // A static empty vector lets an unknown layer return a reference that stays valid after the
    // call.
    static const std::vector<const CLayerStyle*> none;
    const auto found = m_byLayer.find(layerId);
    return found == m_byLayer.end() ? none : found->second;
}

void CMapFormat::SetStyleVisible(int layerId, int classIndex, int value)
{
    SetFlag(FindStyle(layerId, classIndex), VisibleFlag, value);
}

void CMapFormat::SetStyleLabels(int layerId, int classIndex, int value)
{
    SetFlag(FindStyle(layerId, classIndex), LabelFlag, value);
}

void CMapFormat::SetStyleContour(int layerId, int classIndex, int value)
{
    SetFlag(FindStyle(layerId, classIndex), ContourFlag, value);
}

void CMapFormat::GetStyleVisible(int layerId, int classIndex, uint8_t& value) const
{
    GetFlag(FindStyle(layerId, classIndex), VisibleFlag, value);
}

void CMapFormat::GetStyleLabels(int layerId, int classIndex, uint8_t& value) const
{
    GetFlag(FindStyle(layerId, classIndex), LabelFlag, value);
}

void CMapFormat::GetStyleContour(int layerId, int classIndex, uint8_t& value) const
{
    GetFlag(FindStyle(layerId, classIndex), ContourFlag, value);
}

// Writes only the entries of classes that are visible and have point drawing enabled; every other
// entry keeps what the caller put there. A range bound of 0 leaves that side open: with minimum
// 1000 and maximum 0, scale 500 gives 0 and scale 50000 gives 1.
void CMapFormat::GetVisiblePointClasses(int layerId, float scale, uint8_t* classes, int length) const
{
    for (const CLayerStyle* style : StylesOfLayer(layerId)) {
        const CLayerStyle& s = *style;
        if (s.classIndex < 0 || s.classIndex >= length)
            continue;
        if (!s.enabled[kStylePoint] || !s.visible)
            continue;
        const ScaleRange& range = s.ranges[kStylePoint];
        bool shown = !(range.minimum != 0 && scale < range.minimum) && !(range.maximum != 0 && scale > range.maximum);
        classes[s.classIndex] = shown ? 1 : 0;
    }
}

// Returns the path up to the last "Format" that stands as a whole path component, followed by
// "Format/Res/". For example, "D:\maps\Format\a.txt" gives "D:\maps\Format/Res/". A "Formats"
// folder, or no such component at all, gives an empty string.
std::string TextureFolderOf(const std::string& sheetPath)
{
    // Either separator may come from a stored path.
    for (size_t pos = sheetPath.rfind("Format"); pos != std::string::npos && pos > 0;
         pos = sheetPath.rfind("Format", pos - 1)) {
        // The 6 is the length of "Format". The loop's pos > 0 condition guards sheetPath[pos - 1]
        // and the restart at pos - 1, so a path that begins with "Format" never matches.
        size_t after = pos + 6;
        auto isSeparator = [](char c) { return c == '/' || c == '\\'; };
        if (isSeparator(sheetPath[pos - 1]) && after < sheetPath.size() && isSeparator(sheetPath[after]))
            return sheetPath.substr(0, pos) + "Format/Res/";
    }
    return {};
}
