#pragma once
// The program's command ids (WM_COMMAND), as the menu resource and the panels send them.

#include <cstdint>

namespace cmd {

// Job
inline constexpr int NewJob = 32772;
inline constexpr int OpenJob = 32773;
inline constexpr int CloseJob = 32774;
inline constexpr int ExportJobTree = 32775; // sent by the job tree dialog
inline constexpr int JobNotes = 32776;
inline constexpr int Update = 32777;
inline constexpr int TargetMapping = 32832; // "Location and Target Mapping", Options > "Target"
inline constexpr int OpenPcapFile = 32879;  // no menu entry

// Sequence
inline constexpr int NewSequence = 32778;
inline constexpr int OpenSequence = 32779;
inline constexpr int SaveSequenceAs = 32780;
inline constexpr int SequenceNotes = 32781;
inline constexpr int SaveSequence = 32789;
inline constexpr int ClearSequenceData = 32815;
inline constexpr int CloseSequence = 32862;
inline constexpr int SequenceTestTypes = 32866; // no menu entry

// Stage > On-hook
inline constexpr int StageOnHookDmm = 32782;
inline constexpr int StageOnHookRfSpectrum = 32783;
inline constexpr int StageOnHookRfLevel = 32784;
inline constexpr int StageOnHookAntenna = 32785;
inline constexpr int StageOnHookAudio = 32786;
// Stage > Off-hook
inline constexpr int StageOffHookDmm = 32787;
inline constexpr int StageOffHookRfSpectrum = 32788;
inline constexpr int StageOffHookRfLevel = 32790;
inline constexpr int StageOffHookAntenna = 32791;
inline constexpr int StageOffHookAudio = 32792;
// Stage > Disconnected
inline constexpr int StageDisconnectedDmm = 32793;
inline constexpr int StageDisconnectedRfSpectrum = 32794;
inline constexpr int StageDisconnectedRfLevel = 32795;
inline constexpr int StageDisconnectedAntenna = 32796;
inline constexpr int StageDisconnectedAudio = 32797;
inline constexpr int StageDisconnectedFdr = 32798;
inline constexpr int StageDisconnectedClassify = 32799;
// Stage > Open Circuit
inline constexpr int StageOpenCircuitDmm = 32800;
inline constexpr int StageOpenCircuitRfSpectrum = 32801;
inline constexpr int StageOpenCircuitRfLevel = 32802;
inline constexpr int StageOpenCircuitAntenna = 32803;
inline constexpr int StageOpenCircuitAudio = 32804;
inline constexpr int StageOpenCircuitFdr = 32805;
inline constexpr int StageOpenCircuitNljd = 32806;
// Stage > End-of-Line
inline constexpr int StageEndOfLineDmm = 32808;
inline constexpr int StageEndOfLineRfSpectrum = 32809;
inline constexpr int StageEndOfLineRfLevel = 32810;
inline constexpr int StageEndOfLineAntenna = 32811;
inline constexpr int StageEndOfLineAudio = 32812;
inline constexpr int StageEndOfLineFdr = 32813;

// Manual
inline constexpr int ManualDmm = 32816;
inline constexpr int ManualRfSpectrum = 32819;
inline constexpr int ManualRfLevel = 32820;
inline constexpr int ManualAntenna = 32821;
inline constexpr int ManualNljd = 32822;
inline constexpr int ManualFdr = 32823;
inline constexpr int ManualClassify = 32826;
inline constexpr int ManualAudio = 32841;
inline constexpr int ManualTracer = 32845;
inline constexpr int ManualVoip = 32863;
inline constexpr int ManualVoipPlus = 32867;
inline constexpr int SaveData = 32851;
inline constexpr int SaveToOnHook = 32852;
inline constexpr int SaveToOffHook = 32853;
inline constexpr int SaveToDisconnected = 32854;
inline constexpr int SaveToOpenCircuit = 32855;
inline constexpr int SaveToEndOfLine = 32856;
inline constexpr int RecallData = 32857;

// Options
inline constexpr int OptionsSequence = 32831; // no handler: always shown disabled

// Config
inline constexpr int ConfigConnections = 32827;
inline constexpr int ConfigAudio = 32828;
inline constexpr int ConfigLineBias = 32829;

// System
inline constexpr int Power = 32833;
inline constexpr int TouchScreen = 32834;
inline constexpr int Backlight = 32835;
inline constexpr int CalibrateFdr = 32836;
inline constexpr int Help = 32837;
inline constexpr int About = 32838;
inline constexpr int Clock = 32842;
inline constexpr int Layout1 = 32858;
inline constexpr int Layout2 = 32859;
inline constexpr int Layout3 = 32860;
inline constexpr int Layout4 = 32861;
inline constexpr int CalibrateDmm = 32865;

// lParam of a WM_COMMAND that the Job Notes access code sends with Layout 2: leave the program. A
// WM_COMMAND's lParam is otherwise 0 (menu) or a control's handle, and handles are small table numbers
// with the high bit clear, so this value cannot be one.
inline constexpr std::intptr_t kExitMarker = static_cast<std::intptr_t>(0x4558495400000000LL);

} // namespace cmd
