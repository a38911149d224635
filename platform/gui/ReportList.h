#pragma once
// A report-style list view: columns with headings, rows of text with a data value each. A tap on a row
// is reported as NM_CLICK (lParam = row); selecting from code is silent.

#include "platform/gui/Control.h"

#include <cstdint>
#include <string>

namespace plat {

class ReportList : public Control {
public:
    int insertColumn(int index, const std::string& heading, int width);
    int insertItem(int index, const std::string& text);
    void setItemText(int row, int column, const std::string& text);
    std::string getItemText(int row, int column) const;
    void setItemData(int row, std::intptr_t data);
    std::intptr_t getItemData(int row) const;
    void deleteAllItems();
    int getItemCount() const;
    int getSelectedRow() const;
    void setSelectedRow(int row);

protected:
    QWidget* makeWidget(QWidget* parent) override;
};

} // namespace plat
