#pragma once
// The test screens and side panels the main screen owns: dialog id, screen name, title and test kind.
// Screens and panels whose own libraries have not landed are built from this table as plain
// placeholders with that id and name.

#include <cstdint>
#include <span>

class ScreenCatalogue {
public:
    // The page selector's dialog id: a panel of its own pane, never switched to.
    static constexpr int kPageSelectorId = 108;

    struct Entry {
        int dialogId;
        const char* name;      // screen name (getName); panels: their class
        const char* title;     // the title item
        std::uint8_t testKind; // ActiveTestKind on reset; 0 for panels
    };
    // Manual screens in the main screen's construction order, then the sequence screens.
    enum Screen {
        ManualAudio,
        ManualClassify,
        ManualDmm,
        ManualFdr,
        ManualNljd,
        ManualRfAntenna,
        ManualRfLevel,
        ManualRfSpectrum,
        ManualTracer,
        ManualVoip,
        ManualVoipPlus,
        SeqAudio,
        SeqClassify,
        SeqDmm,
        SeqFdr,
        SeqNljd,
        SeqAntenna,
        SeqRfLevel,
        SeqRfSpectrum,
        ScreenCount
    };
    enum Panel {
        PageSelector,
        Audio,
        LineBias,
        Connection,
        WireOrder,
        Backlight,
        DigitalAudio,
        DefineConnection,
        SystemScan,
        Sequence,
        StatusButtons,
        DisplayOptions,
        Compare,
        SequenceCompare,
        PanelCount
    };

    static std::span<const Entry> screens();
    static std::span<const Entry> panels();
};
