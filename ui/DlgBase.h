#pragma once
// Base of every dialog: one background colour and brush, one text colour, the bold title caption
// (item 1059), typed attach operations, the colour question children ask (WM_APP+2) and the key and
// knob hooks the main window offers keys to.

#include "platform/gui/Button.h"
#include "platform/gui/Dialog.h"
#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/NameFit.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class GridList;

class DlgBase : public plat::Dialog {
public:
    static constexpr int kTitleId = BaseTemplates::kTitleId;
    // WM_APP+2 questions.
    static constexpr int kQueryBackground = 0;
    static constexpr int kQueryText = 1;
    static constexpr int kQueryBrush = 6;
    static constexpr int kQueryRepaintTitle = 10;
    // The brush answer carries this tag above the colour, so that 0 still means "no brush".
    static constexpr plat::LResult kBrushTag = plat::LResult(1) << 32;
    static constexpr plat::ColorRef kTitleTextColor = 0x000040;

    DlgBase(int templateId, plat::Window* parent);
    ~DlgBase() override;

    // A null font (asked for before the fonts exist) sends no font: the item keeps the default one.
    virtual void setControlFont(int id, const plat::Font& font, bool redraw);
    virtual void setControlText(int id, const std::string& text);
    virtual void setTitle(const std::string& text);
    // A title around names the operator gave (location, target), kept on its one line: it steps down
    // from Tahoma 12 bold to 10 and 9 bold, and in 9 the names are shortened with an ellipsis.
    void setNamedTitle(const NameFit::Compose& compose, const std::vector<std::string>& names);
    virtual bool consumesKey(int keyCode, int flag);
    virtual bool onKnob(int steps);
    virtual plat::ColorRef backgroundColor() const;
    virtual plat::ColorRef textColor() const;
    virtual void attachHooks();
    virtual void detachHooks();
    virtual bool setupGridList(GridList& list, int id);
    bool attachOwnerDrawButton(plat::Button& button, int id);

    // Each byte of the background times 9 / 10: behind the title in the compare views.
    plat::ColorRef shadeColor() const;
    std::optional<plat::ColorRef> brush() const { return brush_; }

    // Whether a compare view is showing (the active test screen's compare panel in display mode 1 or
    // 2); the shell installs the question. Without one the title is never shaded.
    static void setCompareViewQuery(std::function<bool()> query);

    bool onInitDialog() override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;
    void ctlColor(plat::Control& control, plat::CtlColors& colors) override;
    plat::ColorRef dialogBackground() const override { return backgroundColor(); }

protected:
    void onWidgetGone() override;

private:
    std::optional<plat::ColorRef> brush_;
};
