#pragma once
// The tracking dialog without its window: the loaded send-log entries, the
// texts of their cells, their check marks and the deletions.
#include <string>
#include <vector>

#include "messaging/core/SendLog.h"

class CSendTrackingModel {
public:
    enum Column { kType, kDate, kReference, kDocument, kPath, kColumnCount };

    // Reads the log (LoadLog).
    void Load();
    // Writes the log without the checked and the expired entries (SaveLog);
    // with reload the entries are read again from what the file now holds.
    void Save(bool reload);

    int Count() const { return static_cast<int>(m_records.size()); }
    bool DeleteEnabled() const { return Count() > 0; }
    // The text of a cell; empty for an item or column that does not exist.
    std::string CellText(int item, int column) const;
    // 0 fax, 1 letter (the small image of the row); -1 for another kind.
    int ImageIndex(int item) const;
    bool IsChecked(int item) const;
    void ToggleChecked(int item);

    // "Supprimer": the checked and the expired entries go.
    void OnDelete() { Save(true); }
    // "Tout supprimer", after the question; false when the user said No.
    bool OnDeleteAll();
    // "Fermer": the checked entries are deleted, the expired ones dropped.
    void OnClose() { Save(false); }
    // A double click on a row: the gateway's history page of that job.
    void OpenHistory(int item) const;

    const std::vector<SendLogRecord>& Records() const { return m_records; }

private:
    const SendLogRecord* At(int item) const;

    std::vector<SendLogRecord> m_records;
};
