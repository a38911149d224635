#pragma once
// The dialog templates of the system dialogs: the phone-system decoder installer (193).
// registerAll() adds them to the template table once.

class SystemTemplates {
public:
    static constexpr int kInstallDecoder = 193;
    // Items of the decoder installer.
    static constexpr int kInstallDecoderTextId = 1129;
    static constexpr int kInstallDecoderProgressId = 1003;

    static void registerAll();
};
