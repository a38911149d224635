#pragma once
// A drop-down list with a data value per item. The operator's choice is reported as CBN_SELCHANGE;
// setCurSel from code is silent.

#include "platform/gui/Control.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

class ComboBox : public Control {
public:
    int addString(const std::string& text);
    void resetContent();
    int getCount() const { return static_cast<int>(items_.size()); }
    void setItemData(int index, std::intptr_t data);
    std::intptr_t getItemData(int index) const;
    std::string getItemText(int index) const;
    void setCurSel(int index);
    int getCurSel() const { return current_; }

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    struct Entry {
        std::string text;
        std::intptr_t data = 0;
    };
    std::vector<Entry> items_;
    int current_ = -1;
};

} // namespace plat
