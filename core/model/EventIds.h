#pragma once
// Observer event ids. An observer chooses the id when it attaches; every observer of one value uses
// the same id, so these are the ids of the values.

#include <cstdint>

namespace EventId {
inline constexpr std::int32_t ContinuousMode = 3;
inline constexpr std::int32_t PairsMode = 4;
inline constexpr std::int32_t DisplayMode = 5;
inline constexpr std::int32_t OptionLock = 6;
inline constexpr std::int32_t WirePairSelection = 10;
inline constexpr std::int32_t PhoneSystemTable = 16;
inline constexpr std::int32_t Volume = 17;
inline constexpr std::int32_t AudioSource = 18;
inline constexpr std::int32_t AnalogModeSelect = 19;
inline constexpr std::int32_t ActiveTestKind = 20;
inline constexpr std::int32_t PbxAudioMode = 21;
inline constexpr std::int32_t PbxChannelSelect = 22;
inline constexpr std::int32_t Backlight = 23;
inline constexpr std::int32_t AnalogLineBias = 24;
inline constexpr std::int32_t BalancedPairs = 25;
inline constexpr std::int32_t DefineConnectionFirst = 26; // 26 to 28: the Define Connection selections
inline constexpr std::int32_t TestRunning = 29;
inline constexpr std::int32_t CaptureStatusColour = 30;
inline constexpr std::int32_t SelectedStage = 31;
inline constexpr std::int32_t JobDatabase = 32;
inline constexpr std::int32_t SequenceResults = 33;
inline constexpr std::int32_t CurrentLocation = 34;
inline constexpr std::int32_t CurrentTarget = 35;
inline constexpr std::int32_t ResultBlockFirst = 36; // 36 to 43: a stage's result blocks, in test order
inline constexpr std::int32_t PowerStatus = 44;
inline constexpr std::int32_t CurrentStage = 49;
inline constexpr std::int32_t StageResults = 55;
inline constexpr std::int32_t SequenceDataChanged = 56;
inline constexpr std::int32_t CompareMode = 65;
inline constexpr std::int32_t CompareDifference = 66;
inline constexpr std::int32_t SeqCompareMode = 67;
inline constexpr std::int32_t SeqCompareDifference = 68;
inline constexpr std::int32_t SeqCompareSource = 69;
inline constexpr std::int32_t SeqCompareStage = 70;
inline constexpr std::int32_t WireMap = 71;
inline constexpr std::int32_t BoardAnswering = 73;
} // namespace EventId
