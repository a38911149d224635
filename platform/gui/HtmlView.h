#pragma once
// A read-only view of local HTML pages (the help files): opens a host file at an optional anchor or
// lists a folder's pages, follows links between local pages, and scrolls a line at a time. Remote
// addresses are never fetched.

#include "platform/gui/Control.h"

#include <filesystem>
#include <functional>
#include <string>

namespace plat {

class HtmlView : public Control {
public:
    // Told the address of every page shown (after a link or an open).
    void setNavigated(std::function<void(const std::string& url)> navigated) { navigated_ = std::move(navigated); }

    // False (nothing shown) when the file cannot be read.
    bool openFile(const std::filesystem::path& hostFile, const std::string& anchor);
    // A page of links to the folder's .htm and .html files, by name.
    bool openFolder(const std::filesystem::path& hostFolder);
    // One line up (negative) or down (positive).
    void scrollLine(int direction);
    // The address shown ("" before any page), and the vertical scroll position.
    std::string currentUrl() const;
    int scrollPosition() const;
    std::string plainText() const;

protected:
    QWidget* makeWidget(QWidget* parent) override;

private:
    std::function<void(const std::string&)> navigated_;
};

} // namespace plat
