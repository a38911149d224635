#pragma once
// The dialog templates of the job dialogs: the Save Data / Retrieve Data dialog (201), the file
// browsers (175, 300) with their name prompts (188, 198), the notes dialogs (146, 151) and the
// change-target prompt (169). registerAll() adds them to the template table once.

class JobDbTemplates {
public:
    static constexpr int kRetrieveData = 201;
    // Items of the Save Data / Retrieve Data dialog.
    static constexpr int kRetrieveListId = 1005;
    static constexpr int kRetrieveNameId = 1007;
    static constexpr int kRetrieveDeleteId = 1016;
    static constexpr int kRetrieveJobLineId = 1062;
    static constexpr int kRetrieveJobLabelId = 1385;

    // The file browser (175) and the capture-file browser (300, without the filter radios).
    static constexpr int kFileBrowser = 175;
    static constexpr int kPcapBrowser = 300;
    static constexpr int kBrowserLookInId = 1114;
    static constexpr int kBrowserRootsId = 1006;
    static constexpr int kBrowserRootId = 1023;
    static constexpr int kBrowserUpId = 1025;
    static constexpr int kBrowserNewId = 1027;
    static constexpr int kBrowserAllFilesId = 1300;
    static constexpr int kBrowserExtensionFilesId = 1301;
    static constexpr int kBrowserListId = 1005;
    static constexpr int kBrowserNameId = 1007;
    static constexpr int kBrowserRenameId = 1015;
    static constexpr int kBrowserDeleteId = 1016;
    static constexpr int kBrowserCopyId = 1018;
    static constexpr int kBrowserCutId = 1019;
    static constexpr int kBrowserPasteId = 1021;
    // The name prompts: folder name (188) and new file name (198).
    static constexpr int kFolderName = 188;
    static constexpr int kRenameFile = 198;
    static constexpr int kNamePromptLabelId = 1129;
    static constexpr int kNamePromptEditId = 1130;
    // The notes dialogs.
    static constexpr int kJobNotes = 146;
    static constexpr int kSequenceNotes = 151;
    static constexpr int kNotesEditId = 1007;
    static constexpr int kNotesClearId = 131;
    // The change-target prompt.
    static constexpr int kChangeTarget = 169;
    static constexpr int kChangeTargetTextId = 1128;

    // The location and target mapping (166) and its name dialogs: location (224), target (225), wire
    // (226).
    static constexpr int kTargetMapping = 166;
    static constexpr int kMappingTreeId = 1002;
    static constexpr int kMappingLocationId = 1337;
    static constexpr int kMappingTargetId = 1340;
    static constexpr int kMappingWireId = 1359;
    static constexpr int kMappingEditId = 1341;
    static constexpr int kMappingDeleteId = 1016;
    static constexpr int kMappingNullTargetId = 1382;
    static constexpr int kMappingExportId = 1362;
    static constexpr int kNewLocation = 224;
    static constexpr int kEditTarget = 225;
    static constexpr int kNewWire = 226;
    static constexpr int kNodeNameLabelId = 1129;
    static constexpr int kNodeNameEditId = 1130;
    static constexpr int kTargetModularId = 1360;
    static constexpr int kTargetCustomId = 1361;
    static constexpr int kFirstWireToggleId = 1201; // .. 1208; 1209 and 1210 the on/off legend
    static constexpr int kLegendOnId = 1209;
    static constexpr int kLegendOffId = 1210;

    static void registerAll();
};
