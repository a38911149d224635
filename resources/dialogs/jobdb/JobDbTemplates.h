#pragma once
// The dialog templates of the job dialogs: the Save Data / Retrieve Data dialog (201). registerAll()
// adds them to the template table once.

class JobDbTemplates {
public:
    static constexpr int kRetrieveData = 201;
    // Items of the Save Data / Retrieve Data dialog.
    static constexpr int kRetrieveListId = 1005;
    static constexpr int kRetrieveNameId = 1007;
    static constexpr int kRetrieveDeleteId = 1016;
    static constexpr int kRetrieveJobLineId = 1062;
    static constexpr int kRetrieveJobLabelId = 1385;

    static void registerAll();
};
