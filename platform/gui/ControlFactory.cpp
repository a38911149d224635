/*
 * Chooses the concrete control class for a template item from its kind and, for buttons, from the
 * type bits of its style. The control is returned uncreated, so the caller still runs createItem
 * on it.
 */
#include "platform/gui/ControlFactory.h"

#include "platform/gui/Button.h"
#include "platform/gui/CheckBox.h"
#include "platform/gui/ComboBox.h"
#include "platform/gui/CustomControl.h"
#include "platform/gui/EditControl.h"
#include "platform/gui/GuiMessages.h"
#include "platform/gui/MonthCalendar.h"
#include "platform/gui/ProgressBar.h"
#include "platform/gui/RadioButton.h"
#include "platform/gui/ReportList.h"
#include "platform/gui/Slider.h"
#include "platform/gui/StaticControl.h"
#include "platform/gui/TimePicker.h"
#include "platform/gui/TreeView.h"

namespace plat {

std::unique_ptr<Control> ControlFactory::forItem(const ItemInfo& info) {
    switch (info.kind) {
    case ItemKind::Static:
        return std::make_unique<StaticControl>();
    case ItemKind::Button:
        // Only auto check boxes and auto radio buttons get their own classes. Every other button
        // type, BS_OWNERDRAW included, becomes a plain Button, which decides on owner drawing from
        // its style.
        switch (info.style & BS_TYPEMASK) {
        case BS_AUTOCHECKBOX:
            return std::make_unique<CheckBox>();
        case BS_AUTORADIOBUTTON:
            return std::make_unique<RadioButton>();
        default:
            return std::make_unique<Button>();
        }
    case ItemKind::Edit:
        return std::make_unique<EditControl>();
    case ItemKind::ComboBox:
        return std::make_unique<ComboBox>();
    case ItemKind::ListView:
        return std::make_unique<ReportList>();
    case ItemKind::Slider:
        return std::make_unique<Slider>();
    case ItemKind::Progress:
        return std::make_unique<ProgressBar>();
    case ItemKind::MonthCalendar:
        return std::make_unique<MonthCalendar>();
    case ItemKind::DateTimePicker:
        return std::make_unique<TimePicker>();
    case ItemKind::TreeView:
        return std::make_unique<TreeView>();
    case ItemKind::Custom:
        break;
    }
    // Custom items, and any kind value outside the listed cases, fall through to the blank
    // CustomControl.
    return std::make_unique<CustomControl>();
}

} // namespace plat
