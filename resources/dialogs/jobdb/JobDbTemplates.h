#pragma once
// The dialog templates of the job dialogs: the Save Data / Retrieve Data dialog (201). registerAll()
// adds them to the template table once.

class JobDbTemplates {
public:
    static constexpr int kRetrieveData = 201;

    static void registerAll();
};
