#pragma once
// A dialog built from its template. The object may be made on any thread; its window is made on the
// UI thread by create() (modeless) or by the modal runner (doModal), and destroyed on the UI thread.

#include "platform/base/UiBridge.h"
#include "platform/gui/Control.h"
#include "platform/gui/DialogTemplate.h"
#include "platform/gui/Window.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace plat {

class Dialog : public Window, public ModalRequest {
public:
    static constexpr int kFrameWidth = 3; // the WS_DLGFRAME border on each side

    Dialog(int templateId, Window* owner);
    ~Dialog() override;

    int templateId() const { return templateId_; }
    Window* owner() const { return owner_; }

    // Modeless: the window inside the owner's client area (or on the screen without an owner).
    bool create();
    // Runs the dialog modally through the current ModalRunner; returns the value given to endDialog.
    virtual int doModal();
    int runModal() override { return doModal(); }
    virtual void endDialog(int result);
    bool ended() const { return ended_; }
    int result() const { return result_; }

    Control* item(int id) const;
    // The item ids in template order.
    const std::vector<int>& itemIds() const { return order_; }
    bool attachControl(Control& control, int id);
    void setItemText(int id, const std::string& text);
    std::string itemText(int id) const;
    // Checks `id` and clears every other radio button of first..last.
    void checkRadioButton(int first, int last, int id);
    // The ids of the radio group `id` belongs to, in template order.
    std::vector<int> radioGroupOf(int id) const;

    QWidget* clientWidget() const override;
    LResult windowProc(std::uint32_t message, WParam w, LParam l) override;

    virtual bool onInitDialog();
    virtual void onOK();
    virtual void onCancel();
    virtual void onCommand(int id, int code);
    // A tap meant for a window under this modal dialog, which did not get it.
    virtual void onTapRefused() {}
    virtual void onNotify(int id, int code, LParam extra);
    virtual void onScroll(bool vertical, int code, int position, Control* control);
    // The colours of one control, asked at each paint of a drawn control and at each colour refresh.
    virtual void ctlColor(Control& control, CtlColors& colors);
    virtual ColorRef dialogBackground() const;
    void reapplyColors();

    bool onEraseBackground(DrawContext& dc, const Rect& client) override;

    // For the modal runners: builds the window on the operator's screen and initialises it.
    bool createModalWindow();
    void setModalExit(std::function<void()> exitLoop) { exitLoop_ = std::move(exitLoop); }
    void forgetItem(Control* control);

protected:
    void onStyleChanged() override;
    void onWidgetGone() override;

private:
    bool build(QWidget* parentWidget, Rect placement);
    void layoutFrame();

    const int templateId_;
    Window* owner_;
    QWidget* client_ = nullptr;
    std::map<int, Control*> items_;
    std::vector<int> order_; // template order of the item ids
    std::vector<std::unique_ptr<Control>> generics_;
    bool ended_ = false;
    int result_ = 0;
    std::function<void()> exitLoop_;
};

} // namespace plat
