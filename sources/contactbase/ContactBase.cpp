#include "sources/contactbase/ContactBase.h"

#include <cstring>

#include "mapengine/foundation/TextHelpers.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/QvtFile.h"

namespace {

constexpr std::size_t kFileNameMax = 255;

// Countries whose name says it is overseas. "guyane" is listed beside the
// older misspelling so that French Guiana is recognised.
const char* const kOverseasNames[] = {
    "guyanne", "guyane", "reunion", "martinique", "guadeloupe", "saint martin",
    "saint barth\xE9l\xE9my", "dom tom", "Polyn\xE9sie", "Nouvelle cal\xE9" "donie", "Mayotte", "Miquelon",
    "wallis", "futuna", "outre mer",
};

} // namespace

CContactBase::CContactBase(std::filesystem::path cacheFolder, bool directoryEdition)
    : m_cache(std::move(cacheFolder)), m_directoryEdition(directoryEdition)
{
    m_cache.Init();
    m_cache.Load();
}

CContactBase::~CContactBase()
{
    Free();
}

void CContactBase::Free()
{
    Touch();
    m_records = {};
    m_visitOrder = {};
    m_kind = kKindNone;
    m_fileName.clear();
}

void CContactBase::AdoptRecords(std::vector<ContactBaseRecord> records)
{
    m_records = std::move(records);
    m_visitOrder.clear();
    Touch();
}

ContactBaseRecord* CContactBase::GetRecord(int index)
{
    return index >= 0 && index < GetCount() ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

const ContactBaseRecord* CContactBase::GetRecord(int index) const
{
    return index >= 0 && index < GetCount() ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

bool CContactBase::LoadBaseFile(const char* path)
{
    return ReadBaseFile(path, false);
}

bool CContactBase::ReadBaseFile(const char* path, bool inPassOrder)
{
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    std::vector<uint32_t> visitOrder;
    const QvtVariants accepted = m_directoryEdition ? QvtVariants::QozOnly : QvtVariants::All;
    if (inPassOrder ? !ReadQvtFileInPassOrder(path, header, records, visitOrder, accepted)
                    : !ReadQvtFile(path, header, records, accepted))
        return false;
    m_records = std::move(records);
    m_visitOrder = std::move(visitOrder);
    Touch();
    m_kind = header.kind;
    return !m_records.empty();
}

bool CContactBase::ImportCsv(const char* path, CMessageSink* sink)
{
    std::vector<ContactBaseRecord> records;
    if (!ImportContactCsvFile(path, records, sink))
        return false;
    if (!records.empty()) {
        m_records = std::move(records);
        m_visitOrder.clear();
        Touch();
        m_kind = kKindCsv;
    }
    return true;
}

bool CContactBase::Load(const char* path, IAddressLocator& locator, ILocatingUi& ui)
{
    Free();
    m_counts = {};
    if (!path || !*path)
        return false;
    const char* extension = ExtensionOf(path);
    bool result = false;
    if (extension && std::strcmp(extension, ".qvt") == 0)
        result = ReadBaseFile(path, true);
    else if (extension && std::strcmp(extension, ".csv") == 0 && !m_directoryEdition)
        result = ImportCsv(path, ui.Messages());
    const std::vector<uint32_t>* visitOrder = m_visitOrder.empty() ? nullptr : &m_visitOrder;
    if (!m_records.empty() && !RunContactLocatingPass(m_records, m_cache, locator, ui, m_counts, visitOrder)) {
        Free();
        result = false;
    }
    m_visitOrder = {}; // the records may be sorted again from here on
    Touch();           // located and sorted again
    if (result) {
        const char* name = FileNameOf(path);
        m_fileName.assign(name ? name : path);
        if (m_fileName.size() > kFileNameMax)
            m_fileName.resize(kFileNameMax);
    }
    m_cache.SaveAndReload();
    return result;
}

bool CContactBase::IsOverseas(const char* country, const char* postCode)
{
    if (!country)
        return false;
    if (FindTextFolded(country, "france"))
        return postCode && (std::strncmp(postCode, "97", 2) == 0 || std::strncmp(postCode, "98", 2) == 0);
    for (const char* name : kOverseasNames)
        if (FindTextFolded(country, name))
            return true;
    return false;
}
