#pragma once
// The page selector (108): the combo box above the side pane with which the operator picks the side
// panel. It follows the page shown (WM_APP+14) and asks the main window for the page chosen; "Compare"
// opens the sequence compare panel (233) while a sequence screen is active.

#include "ui/Panel.h"

#include "platform/gui/ComboBox.h"

#include <array>

class PanelPageSelector : public Panel {
public:
    struct Page {
        const char* text;
        int page;
    };
    static constexpr int kComparePage = 232;
    static constexpr int kSequenceComparePage = 233;
    static const std::array<Page, 11>& pages();

    explicit PanelPageSelector(plat::Window* parent);

    int getDialogId() const override { return 108; }
    // Not a page: the selector keeps its own pane and never becomes the current panel.
    void reset() override { ScreenPanel::reset(); }
    bool isSidePanel() const override { return false; }
    void getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const override;
    bool onInitDialog() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void onCommand(int id, int code) override;

    // The page a choice opens under the active test kind.
    static int pageFor(int itemPage, int testKind);
    // The item shown; -1 for none.
    int selection() const { return combo_.getCurSel(); }
    plat::ComboBox& combo() { return combo_; }

private:
    void select(int page);

    plat::ComboBox combo_;
};
