#pragma once
// A report-style list view: columns with headings, rows of text with a data value each. What the
// operator does is reported to the dialog: a tap on a row as NM_CLICK, a double tap as NM_DBLCLK (lParam
// = row), a change of the selected row as LVN_ITEMCHANGED (lParam = the selected row, -1 for none).
// Selecting, inserting and deleting from code are silent. A column of width 0 is not shown. The list
// takes the focus like any other control, but the characters it has no use for go on to its dialog
// (WM_CHAR), as they do on the device.

#include "platform/gui/Control.h"
#include "platform/gui/ImageList.h"

#include <cstdint>
#include <string>

class QTreeWidget;

namespace plat {

class ReportList : public Control {
public:
    int insertColumn(int index, const std::string& heading, int width);
    int insertItem(int index, const std::string& text);
    void setItemText(int row, int column, const std::string& text);
    std::string getItemText(int row, int column) const;
    void setItemData(int row, std::intptr_t data);
    // The images the rows show in their first column (none until a list is set); -1 shows none.
    void setImageList(const ImageList& images);
    void setItemImage(int row, int image);
    int getItemImage(int row) const;
    std::intptr_t getItemData(int row) const;
    // Removes one row; the rows below move up and keep their data. Leaves no row selected.
    bool deleteItem(int row);
    void deleteAllItems();
    int getItemCount() const;
    // The selected row, -1 when none is.
    int getSelectedRow() const;
    // -1 clears the selection.
    void setSelectedRow(int row);
    // Scrolls the row into view.
    void ensureVisible(int row);
    // LVS_EX_GRIDLINES draws lines between the cells; rows are always selected whole.
    void setExtendedStyle(std::uint32_t style);
    std::uint32_t extendedStyle() const { return extendedStyle_; }

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    void applyExtendedStyle(QTreeWidget* tree);

    std::uint32_t extendedStyle_ = 0;
    ImageList images_;
    bool quiet_ = false; // set while code changes the rows or the selection
};

} // namespace plat
