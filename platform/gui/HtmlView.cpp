/*
 * Wraps a QTextBrowser that loads only file URLs or relative names, and drives it as the view.
 * openFile sets a file URL, with the anchor as its fragment, as the browser's source; openFolder
 * writes a page of links with setHtml; the rest scroll or read the browser. Each method finds the
 * browser through widget() and, before makeWidget has built it, returns false, 0 or an empty
 * string. The navigated callback is called on sourceChanged and once more by openFolder itself.
 */
#include "platform/gui/HtmlView.h"

#include <QDir>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>

namespace plat {

namespace {

class LocalBrowser : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;

    // Only local files are loaded; anything else shows as missing.
    QVariant loadResource(int type, const QUrl& name) override {
        // A URL that is neither a file URL nor relative (an http address, say) returns an empty
        // variant, so the resource is treated as missing.
        if (!name.isLocalFile() && !name.isRelative()) return {};
        return QTextBrowser::loadResource(type, name);
    }
};

} // namespace

QWidget* HtmlView::makeWidget(QWidget* parent) {
    auto* b = new LocalBrowser(parent);
    // The browser follows links itself through setSource, and these loads also pass through
    // loadResource, so only local pages open.
    b->setOpenExternalLinks(false);
    b->setOpenLinks(true);
    b->setFocusPolicy(Qt::StrongFocus);
    // Runs on every source change: links that are followed and openFile calls alike.
    QObject::connect(b, &QTextBrowser::sourceChanged, b, [this](const QUrl& url) {
        if (navigated_) navigated_(url.toString().toStdString());
    });
    return b;
}

bool HtmlView::openFile(const std::filesystem::path& hostFile, const std::string& anchor) {
    auto* b = dynamic_cast<QTextBrowser*>(widget());
    if (!b) return false;
    std::error_code ec;
    // The error_code overload keeps a missing or unreadable path from throwing; it gives false
    // instead.
    if (!std::filesystem::is_regular_file(hostFile, ec)) return false;
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(hostFile.string()));
    if (!anchor.empty()) url.setFragment(QString::fromStdString(anchor));
    // HtmlResource makes the browser read the file as HTML, whatever its extension.
    b->setSource(url, QTextDocument::HtmlResource);
    // Success is judged by the document having content, so a readable but empty file also gives
    // false.
    return !b->document()->isEmpty();
}

bool HtmlView::openFolder(const std::filesystem::path& hostFolder) {
    auto* b = dynamic_cast<QTextBrowser*>(widget());
    if (!b) return false;
    const QDir dir(QString::fromStdString(hostFolder.string()));
    if (!dir.exists()) return false;
    // Folder and file names are HTML-escaped and link targets fully encoded, so a name with a
    // space or an ampersand still gives a working link.
    QString html = "<html><body><h3>" + dir.dirName().toHtmlEscaped() + "</h3><ul>";
    for (const QString& name : dir.entryList({"*.htm", "*.html"}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        html += "<li><a href=\"" + QUrl::fromLocalFile(dir.filePath(name)).toString(QUrl::FullyEncoded) + "\">" +
                name.toHtmlEscaped() + "</a></li>";
    html += "</ul></body></html>";
    b->setHtml(html);
    // The folder is reported as a file URL of its absolute path.
    if (navigated_) navigated_(QUrl::fromLocalFile(dir.absolutePath()).toString().toStdString());
    return true;
}

void HtmlView::scrollLine(int direction) {
    auto* b = dynamic_cast<QTextBrowser*>(widget());
    // Only the sign counts: -3 scrolls one line, the same as -1.
    if (!b || direction == 0) return;
    b->verticalScrollBar()->triggerAction(direction < 0 ? QAbstractSlider::SliderSingleStepSub
                                                        : QAbstractSlider::SliderSingleStepAdd);
}

std::string HtmlView::currentUrl() const {
    auto* b = dynamic_cast<QTextBrowser*>(widget());
    return b ? b->source().toString().toStdString() : std::string();
}

int HtmlView::scrollPosition() const {
    auto* b = dynamic_cast<QTextBrowser*>(widget());
    return b ? b->verticalScrollBar()->value() : 0;
}

std::string HtmlView::plainText() const {
    auto* b = dynamic_cast<QTextBrowser*>(widget());
    return b ? b->toPlainText().toStdString() : std::string();
}

} // namespace plat
