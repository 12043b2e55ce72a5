/*
 * Holds the send-log entries of the tracking dialog and derives their cell texts, row images and
 * check marks. Deletion works through the checked flag. Save marks expired entries checked,
 * WriteSendLog writes only unchecked ones, and a reload then shows what the file really holds.
 */
#include "messaging/core/SendTrackingModel.h"

#include "mapengine/foundation/TextHelpers.h"
#include "messaging/core/GatewayRequests.h"
#include "messaging/core/MessagingEnvironment.h"

namespace {

constexpr const char* kDeleteAllQuestion = "Etes-vous s\xFBr de vouloir supprimer tout l'historique ?";

std::string TypeText(const SendLogRecord& r)
{
    // Only fax and letter entries get a type text. "courrier" is plural for every count but 1, so
    // 0 is plural too.
    if (r.kind == kMessageFax)
        return std::to_string(r.count) + " fax";
    if (r.kind == kMessageLetter)
        return std::to_string(r.count) + (r.count == 1 ? " courrier" : " courriers");
    return {};
}

} // namespace

void CSendTrackingModel::Load()
{
    ReadSendLog(m_records);
}

void CSendTrackingModel::Save(bool reload)
{
    const int64_t now = MessagingEnvironment::Get().Now();
    for (SendLogRecord& r : m_records)
        if (r.IsExpired(now))
            r.checked = 1;
    // When the write fails the old file stays, so a reload brings back the entries that were meant
    // to go.
    WriteSendLog(m_records);
    if (reload)
        Load();
}

const SendLogRecord* CSendTrackingModel::At(int item) const
{
    return item >= 0 && item < Count() ? &m_records[item] : nullptr;
}

std::string CSendTrackingModel::CellText(int item, int column) const
{
    const SendLogRecord* r = At(item);
    if (!r)
        return {};
    switch (column) {
    case kType:
        return TypeText(*r);
    case kDate:
        return LocalDateTimeText(r->sendTime);
    case kReference:
        return HexTime(r->sendTime);
    case kDocument: {
        const char* name = FileNameOf(r->documentPath);
        return name ? name : r->documentPath;
    }
    case kPath:
        return r->documentPath;
    default:
        return {};
    }
}

int CSendTrackingModel::ImageIndex(int item) const
{
    const SendLogRecord* r = At(item);
    // Fax (kind 2) gives 0 and letter (kind 3) gives 1.
    return r && (r->kind == kMessageFax || r->kind == kMessageLetter) ? r->kind - 2 : -1;
}

bool CSendTrackingModel::IsChecked(int item) const
{
    const SendLogRecord* r = At(item);
    return r && r->checked;
}

void CSendTrackingModel::ToggleChecked(int item)
{
    if (item >= 0 && item < Count())
        m_records[item].checked = m_records[item].checked ? 0 : 1;
}

bool CSendTrackingModel::OnDeleteAll()
{
    if (!MessagingEnvironment::Get().Ask(kDeleteAllQuestion))
        return false;
    // Every entry is checked, so the rewritten log holds only the header with a count of 0.
    for (SendLogRecord& r : m_records)
        r.checked = 1;
    Save(true);
    return true;
}

void CSendTrackingModel::OpenHistory(int item) const
{
    if (const SendLogRecord* r = At(item))
        OpenHistoryPage(r->kind, r->sendTime);
}
