#include "sources/contactbase/ContactBase.h"

#include <cstring>
#include <strings.h>
#include <sys/stat.h>

#include <utility>

#include "mapengine/foundation/TextHelpers.h"
#include "platform/memory/FreedMemory.h"
#include "platform/settings/FolderPaths.h"
#include "sources/contactbase/CsvContactImport.h"
#include "sources/contactbase/CsvRows.h"
#include "sources/geocache/WorkWhilePumping.h"

namespace {

constexpr std::size_t kFileNameMax = 255;

// Countries whose name says it is overseas. "guyane" is listed beside the
// older misspelling so that French Guiana is recognised.
const char* const kOverseasNames[] = {
    "guyanne", "guyane", "reunion", "martinique", "guadeloupe", "saint martin",
    "saint barth\xE9l\xE9my", "dom tom", "Polyn\xE9sie", "Nouvelle cal\xE9" "donie", "Mayotte", "Miquelon",
    "wallis", "futuna", "outre mer",
};

// A folder is told as such, whatever its name ends with.
bool IsFolder(const char* path)
{
    struct stat info {};
    return ::stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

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
    m_aside.Drop();
    // A new vector, not "= {}": assigning an empty list keeps the memory. Its
    // pages go back to the system as it is freed, also from within the heap
    // (a base under 32 MB): nothing else of the heap need be trimmed.
    tvplatform::ReleaseWithPages(m_records);
    m_kind = kKindNone;
    m_fileName.clear();
}

void CContactBase::AdoptRecords(std::vector<ContactBaseRecord> records)
{
    m_records = std::move(records);
    Touch();
}

ContactBaseRecord* CContactBase::GetRecord(int index)
{
    m_recordsWritten.store(true, std::memory_order_relaxed);
    return index >= 0 && index < GetCount() ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

uint64_t CContactBase::GetLookGeneration() const
{
    if (m_recordsWritten.exchange(false))
        m_looks = NextSourceGeneration();
    return m_looks;
}

const ContactBaseRecord* CContactBase::GetRecord(int index) const
{
    return index >= 0 && index < GetCount() ? &m_records[static_cast<std::size_t>(index)] : nullptr;
}

void CContactBase::SetAside()
{
    m_aside.Take(m_records);
}

void CContactBase::RestoreAside()
{
    m_aside.Restore(m_records);
}

bool CContactBase::LoadBaseFile(const char* path)
{
    QvtHeader header;
    std::vector<ContactBaseRecord> records;
    if (!ReadQvtFile(path, header, records, AcceptedVariants()))
        return false;
    m_records = std::move(records);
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
        Touch();
        m_kind = kKindCsv;
    }
    return true;
}

bool CContactBase::ReadFile(const char* path, ContactBaseFile& file, BaseFileProblem& problem, CMessageSink* sink,
                            CBaseFileReading* reading) const
{
    file = {};
    FileType type = FileType::kQvt;
    if (!CheckFileType(path, problem, type))
        return false;
    if (type == FileType::kQvt) {
        QvtHeader header;
        if (ReadQvtFileInPassOrder(path, header, file.records, file.visitOrder, AcceptedVariants(), &problem,
                                   reading))
            file.kind = header.kind;
    } else if (ReadContactCsvFile(path, file.records, sink, problem, ContactCsvColumns(), reading)) {
        file.kind = kKindCsv;
    }
    if (reading && reading->IsStopped()) {
        file = {};
        problem = {};
        return false;
    }
    if (!problem && file.records.empty())
        problem.kind = BaseFileProblem::kNoCompany;
    if (problem) {
        file = {};
        return false;
    }
    // The name is shown as the program's text: the file system writes it in
    // UTF-8 (a name that is not UTF-8 is taken as Windows-1252 already).
    const char* name = FileNameOf(path);
    file.fileName.assign(name ? name : path);
    if (IsValidUtf8(file.fileName))
        file.fileName = tvc::Utf8ToCp1252(file.fileName);
    if (file.fileName.size() > kFileNameMax)
        file.fileName.resize(kFileNameMax);
    return true;
}

bool CContactBase::CheckFile(const char* path, BaseFileProblem& problem) const
{
    FileType type = FileType::kQvt;
    return CheckFileType(path, problem, type);
}

bool CContactBase::CheckFileType(const char* path, BaseFileProblem& problem, FileType& type) const
{
    problem = {};
    // Compared without case: a base copied from elsewhere may be "BASE.QVT".
    const char* extension = path && *path ? ExtensionOf(path) : nullptr;
    if (!path || !*path) {
        problem.kind = BaseFileProblem::kMissing;
    } else if (IsFolder(path)) {
        problem.kind = BaseFileProblem::kFolder;
    } else if (extension && strcasecmp(extension, ".qvt") == 0) {
        type = FileType::kQvt;
        CheckQvtFile(path, AcceptedVariants(), problem);
    } else if (extension && strcasecmp(extension, ".csv") == 0 && !m_directoryEdition) {
        type = FileType::kCsv;
    } else {
        problem.kind = BaseFileProblem::kWrongType;
    }
    return !problem;
}

bool CContactBase::TakeFile(ContactBaseFile file, IAddressLocator& locator, ILocatingUi& ui, ContactPassWindow* window)
{
    // The records loaded before are set aside, not freed, until the pass
    // ends: "Annuler" gives them back as they were. Packed by SetAside
    // before the file was read, they add little to the peak.
    CRecordsAside aside = std::exchange(m_aside, CRecordsAside());
    std::vector<ContactBaseRecord> previous = std::move(m_records);
    const int previousKind = m_kind;
    std::string previousName = std::move(m_fileName);
    const ContactLocatingCounts previousCounts = m_counts;
    Free();
    m_counts = {};
    m_records = std::move(file.records);
    const std::vector<uint32_t>* visitOrder = file.visitOrder.empty() ? nullptr : &file.visitOrder;
    const bool located =
        m_records.empty() || RunContactLocatingPass(m_records, m_cache, locator, ui, m_counts, visitOrder, window);
    if (window)
        window->reset(); // also when there was nothing to locate
    // Freeing a million records, putting a million back or writing the
    // cache takes seconds: the window answers meanwhile.
    CLocatingWaitLock wait(ui);
    RunWhilePumping(ui, [&] {
        if (located) {
            m_kind = file.kind;
            m_fileName = std::move(file.fileName);
            // Freed here, off the window's thread.
            previous = std::vector<ContactBaseRecord>();
            aside.Drop();
        } else {
            m_records = std::move(previous);
            aside.Restore(m_records);
            m_kind = previousKind;
            m_fileName = std::move(previousName);
            m_counts = previousCounts;
        }
        Touch(); // located and sorted again, or given back
        m_cache.SaveAndReload();
    });
    return located;
}

bool CContactBase::Load(const char* path, IAddressLocator& locator, ILocatingUi& ui, BaseFileProblem* problem)
{
    ContactBaseFile file;
    BaseFileProblem refused;
    SetAside();
    if (!ReadFile(path, file, refused, ui.Messages())) {
        RestoreAside();
        if (problem)
            *problem = std::move(refused);
        return false;
    }
    if (problem)
        *problem = {};
    return TakeFile(std::move(file), locator, ui);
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
