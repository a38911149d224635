#pragma once
// Dialog templates of the sequence test screens. registerAll() adds them; it may be called again after
// another library registered a stand-in under the same id, and then puts these back on top.

class SequenceTemplates {
public:
    static constexpr int kSeqDmm = 152;
    static constexpr int kSeqFdr = 156; // its items are the manual FDR screen's (FdrTemplates)
    static constexpr int kClearSequenceData = 205;
    static constexpr int kSeqTestTypes = 270;
    static constexpr int kOpenSequence = 149; // also "Save Sequence", the save-as mode
    static constexpr int kSaveSequenceData = 150;
    static constexpr int kSaveSequencePrompt = 170;

    // Items every sequence screen's template has (DlgSeqBase's): the pair indicator strip, the status
    // line under the title and the Start/Stop button.
    static constexpr int kPairsStripId = 1051;
    static constexpr int kStatusId = 1061;
    static constexpr int kStartStopId = 1066;

    // Items of the sequence DMM screen (152).
    static constexpr int kDmmVdcHeadingId = 1075;
    static constexpr int kDmmVacHeadingId = 1077;
    static constexpr int kDmmResHeadingId = 1079;
    static constexpr int kDmmCapHeadingId = 1080;
    static constexpr int kDmmPairListId = 1052;
    static constexpr int kDmmIdcHeadingId = 1083;
    static constexpr int kDmmIacHeadingId = 1084;
    static constexpr int kDmmWireListId = 1054;
    static constexpr int kDmmReadingId = 1063;
    static constexpr int kDmmWireIndicatorId = 1057;
    static constexpr int kDmmDwellLabelId = 1411;
    static constexpr int kDmmDwellId = 1088;
    static constexpr int kDmmTestTypeGroupId = 1490;
    static constexpr int kDmmBlockId = 1487;
    static constexpr int kDmmPhoneId = 1488;
    static constexpr int kDmmTestNamesId = 1090;
    static constexpr int kDmmSummaryId = 1089;
    static constexpr int kDmmCustomId = 1068;
    static constexpr int kDmmAllId = 1069;
    static constexpr int kDmmNoneId = 1070;
    static constexpr int kDmmWarningTitleId = 1504;
    static constexpr int kDmmWarningTextId = 1505;

    // Items of the sequence data dialogs: what (the current test, stage or the whole sequence) and, in
    // the clear dialog, where (memory only, memory and job file).
    static constexpr int kTestDataId = 1365;
    static constexpr int kStageDataId = 1366;
    static constexpr int kSequenceDataId = 1367;
    static constexpr int kMemoryOnlyId = 1363;
    static constexpr int kMemoryAndFileId = 1364;
    // The save dialog's how (unsaved only, unsaved and empty, everything) and its job and place text.
    static constexpr int kUnsavedOnlyId = 1368;
    static constexpr int kUnsavedAndEmptyId = 1369;
    static constexpr int kAllDataId = 1300;
    static constexpr int kSaveHeaderId = 1062;
    // The save prompt's Discard button and question.
    static constexpr int kDiscardId = 1017;
    static constexpr int kPromptTextId = 1371;
    // The open sequence dialog (149): the stored sequences, the name typed in save-as mode, Delete.
    static constexpr int kSequenceListId = 1005;
    static constexpr int kSequenceNameId = 1007;
    static constexpr int kSequenceDeleteId = 1016;

    // Items of the test types dialog (270): the labels and choices of the six tests, the caution, the
    // preset buttons.
    static constexpr int kTypesVdcLabelId = 1491;
    static constexpr int kTypesResLabelId = 1493;
    static constexpr int kTypesVdcId = 1497;
    static constexpr int kTypesVacId = 1498;
    static constexpr int kTypesResId = 1499;
    static constexpr int kTypesCapId = 1500;
    static constexpr int kTypesIdcId = 1501;
    static constexpr int kTypesIacId = 1502;
    static constexpr int kTypesCautionId = 1503;
    static constexpr int kTypesSavePhoneId = 1506;
    static constexpr int kTypesSaveBlockId = 1507;
    static constexpr int kTypesRestoreId = 1508;

    static void registerAll();
};
