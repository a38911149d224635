/*
 * Names the header and data tables of each test family, both for stored manual runs and for
 * sequence stages. Each family has one header table and one or more data tables named after it. A
 * table class passes such a pair to its base class, and its statement templates receive a data
 * table name in their %s. No name is built at run time, so changing a spelling here changes which
 * tables are created, written and read.
 */
#pragma once
// The names of the manual-run and sequence tables of a job file: fixed program text, the only text
// besides the statements themselves that goes into their SQL.

namespace jobdb::ResultTableNames {

// Manual-run tables: a header per family with its data tables. Only families with a manual test
// appear here, so RF antenna and classify have none.
inline constexpr const char* kAudioManual = "T_AUDIO_MANUAL";
inline constexpr const char* kAudioManualData = "T_AUDIO_MANUAL_DATA";
inline constexpr const char* kAudioManualShieldData = "T_AUDIO_MANUAL_SHIELD_DATA";
inline constexpr const char* kAudioManualEgData = "T_AUDIO_MANUAL_EG_DATA";
// DMM results are split over four data tables, both for manual runs and for sequence stages.
inline constexpr const char* kDmmManual = "T_DMM_MANUAL";
inline constexpr const char* kDmmManualVcrData = "T_DMM_MANUAL_VCR_DATA";
inline constexpr const char* kDmmManualShieldData = "T_DMM_MANUAL_SHIELD_DATA";
inline constexpr const char* kDmmManualEgData = "T_DMM_MANUAL_EG_DATA";
inline constexpr const char* kDmmManualIData = "T_DMM_MANUAL_I_DATA";
inline constexpr const char* kFdrManual = "T_FDR_MANUAL";
inline constexpr const char* kFdrManualData = "T_FDR_MANUAL_DATA";
inline constexpr const char* kNljdManual = "T_NLJD_MANUAL";
inline constexpr const char* kNljdManualData = "T_NLJD_MANUAL_DATA";
inline constexpr const char* kRfLevelManual = "T_RF_LEVEL_MANUAL";
inline constexpr const char* kRfLevelManualData = "T_RF_LEVEL_MANUAL_DATA";
inline constexpr const char* kRfSpectrumManual = "T_RF_SPECTRUM_MANUAL";
inline constexpr const char* kRfSpectrumManualData = "T_RF_SPECTRUM_MANUAL_DATA";

// Sequence-wide tables, tied to no test family.
inline constexpr const char* kSequence = "T_SEQUENCE";
inline constexpr const char* kSequenceNote = "T_SEQUENCE_NOTE";
inline constexpr const char* kTargets = "T_TARGETS";

// Per-family sequence stage tables: one header and one data table each, except DMM with four data
// tables.
inline constexpr const char* kDmmSequence = "T_DMM_SEQUENCE";
inline constexpr const char* kDmmSequenceVcrData = "T_DMM_SEQUENCE_VCR_DATA";
inline constexpr const char* kDmmSequenceShieldData = "T_DMM_SEQUENCE_SHIELD_DATA";
inline constexpr const char* kDmmSequenceEgData = "T_DMM_SEQUENCE_EG_DATA";
inline constexpr const char* kDmmSequenceIData = "T_DMM_SEQUENCE_I_DATA";
inline constexpr const char* kAudioSequence = "T_AUDIO_SEQUENCE";
inline constexpr const char* kAudioSequenceData = "T_AUDIO_SEQUENCE_DATA";
inline constexpr const char* kRfSpectrumSequence = "T_RF_SPECTRUM_SEQUENCE";
inline constexpr const char* kRfSpectrumSequenceData = "T_RF_SPECTRUM_SEQUENCE_DATA";
inline constexpr const char* kRfLevelSequence = "T_RF_LEVEL_SEQUENCE";
inline constexpr const char* kRfLevelSequenceData = "T_RF_LEVEL_SEQUENCE_DATA";
inline constexpr const char* kRfAntennaSequence = "T_RF_ANTENNA_SEQUENCE";
inline constexpr const char* kRfAntennaSequenceData = "T_RF_ANTENNA_SEQUENCE_DATA";
inline constexpr const char* kFdrSequence = "T_FDR_SEQUENCE";
inline constexpr const char* kFdrSequenceData = "T_FDR_SEQUENCE_DATA";
inline constexpr const char* kClassifySequence = "T_CLASSIFY_SEQUENCE";
inline constexpr const char* kClassifySequenceData = "T_CLASSIFY_SEQUENCE_DATA";
inline constexpr const char* kNljdSequence = "T_NLJD_SEQUENCE";
inline constexpr const char* kNljdSequenceData = "T_NLJD_SEQUENCE_DATA";

} // namespace jobdb::ResultTableNames
