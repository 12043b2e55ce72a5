#pragma once
// The details panel of the results page for the selected entry, and the
// enable state of both Repérage pages' controls.
#include <string>

struct ReperageResult;
class CSalesFolder;

struct ReperageDetails {
    std::string name, street, postCode, town, phone, fax, mobile, email, manager, staff, capital, turnover,
        activity;
};

// Fields the entry's kind does not carry stay empty; a client's details need
// the folder attached.
ReperageDetails BuildReperageDetails(const ReperageResult* entry, int source, const CSalesFolder* folder);

struct CriteriaEnables {
    bool clientSearch = false; // name field, client list, their labels, task-type list
    bool period = false;       // period pickers, task list, "Période :"
    bool calculate = false;
    bool type = false, typeList = false, subType = false, periodLabel = false;
};

struct CriteriaState {
    bool hasFolder = false;
    bool hasBase = false;
    bool hasCentreClient = false;
    bool centreDefined = false;
    int selector = 0;     // the "Base" list's selection, -1 for none
    int source = -1;      // the current source
    int taskTypeIndex = 0;
};
CriteriaEnables ComputeCriteriaEnables(const CriteriaState& s);

struct ResultButtons {
    bool list = false, exportAndSend = false, clearAndNew = false, print = false, circle = false;
    bool saveContact = false, companyLabels = false;
    int saveContactShown = -1; // 1 shown, 0 hidden, -1 unchanged
};

struct ResultsState {
    bool hasSet = false;
    int source = -1;
    int count = 0;
    bool hasFolder = false;
    bool hasBase = false;
    int selectedIndex = -1;
    bool busy = false;
};
ResultButtons ComputeResultButtons(const ResultsState& s);
