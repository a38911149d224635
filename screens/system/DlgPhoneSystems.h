#pragma once
// "Phone Systems": the phone systems whose decoders the device holds, the current one selected. Upload
// ends the dialog with 1 and asks the main window to install the chosen decoder (WM_APP+18). The list
// follows the board's reports while the dialog is open.

#include "resources/dialogs/system/SystemTemplates.h"
#include "ui/DlgPopup.h"
#include "ui/GreenButton.h"

#include "core/model/Observer.h"

#include "platform/gui/ComboBox.h"

class PhoneSystemTable;

class DlgPhoneSystems : public DlgPopup, public Observer {
public:
    static constexpr int kTemplateId = SystemTemplates::kPhoneSystems;
    static constexpr int kComboId = SystemTemplates::kPhoneSystemsComboId;
    static constexpr std::int32_t kTableEvent = 16;

    DlgPhoneSystems(PhoneSystemTable& table, plat::Window* parent);
    ~DlgPhoneSystems() override;

    bool onInitDialog() override;
    void onOK() override;
    void update(std::int32_t eventId) override;
    void detachHooks() override;
    plat::ComboBox& combo() { return combo_; }

private:
    PhoneSystemTable& table_;
    bool attached_ = false;
    GreenButton cancel_;
    GreenButton upload_;
    plat::ComboBox combo_;
};
