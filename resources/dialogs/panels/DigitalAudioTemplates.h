#pragma once
// The dialog template of the Digital Audio panel (204). registerAll() adds it; it may be called again
// after another library registered a stand-in under the same id, and then puts it back on top.

class DigitalAudioTemplates {
public:
    static constexpr int kDigitalAudio = 204;

    static constexpr int kSystemLabelId = 1146; // "Installed System"
    static constexpr int kSystemNameId = 1304;
    static constexpr int kInstallId = 1141;
    static constexpr int kAudioId = 1333;
    static constexpr int kResetId = 134;
    static constexpr int kChannelsLabelId = 1358;
    static constexpr int kPrimaryId = 1355;
    static constexpr int kSecondaryId = 1356;
    static constexpr int kMixedId = 1357;
    static constexpr int kFirstChannelId = 1353;
    static constexpr int kSecondChannelId = 1354;
    static constexpr int kCodecLabelId = 1138;
    static constexpr int kALawId = 1161;
    static constexpr int kMuLawId = 1162;
    static constexpr int kDecodeId = 1302;

    static void registerAll();
};
