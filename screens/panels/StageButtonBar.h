#pragma once
// The test buttons under one stage on the Sequence page: the five tests every stage carries, which
// follow the selected stage, then the stage's own extras (Disconnected: FDR and Classify; Open
// Circuit: FDR and NLJD; End of Line: FDR), 18 pixels a button across the bar's width.

#include "screens/panels/TestResultButton.h"
#include "ui/BufferedWnd.h"

#include <memory>
#include <vector>

class StageButtonBar : public BufferedWnd {
public:
    static constexpr int kRowHeight = 18;
    static constexpr plat::ColorRef kBackground = 0x600020;

    explicit StageButtonBar(int stage);
    ~StageButtonBar() override;

    int stage() const { return stage_; }
    int extraCount() const;
    int buttonCount() const { return extraCount() + 5; }
    int height() const { return buttonCount() * kRowHeight; }

    bool create(std::uint32_t style, const plat::Rect& rect, plat::Window* parent, int id) override;
    // Moves the bar and lays its buttons out one under the other.
    void place(const plat::Rect& rect);
    void draw(plat::DrawContext& dc, const plat::Rect& rect) override;

    void attachSources();
    void detachSources();

    int count() const { return static_cast<int>(buttons_.size()); }
    TestResultButton& button(int index) { return *buttons_[static_cast<std::size_t>(index)]; }

private:
    const int stage_;
    std::vector<std::unique_ptr<TestResultButton>> buttons_;
};
