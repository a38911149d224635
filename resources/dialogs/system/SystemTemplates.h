#pragma once
// The dialog templates of the system dialogs: the phone-system decoder installer (193).
// registerAll() adds them to the template table once.

class SystemTemplates {
public:
    static constexpr int kInstallDecoder = 193;

    static void registerAll();
};
