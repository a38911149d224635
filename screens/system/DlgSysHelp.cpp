/*
 * Shows a titled popup with a browser view below the title, and loads one help page a delay after
 * opening. pickPage asks HelpTopic for the page from the active test kind, the pair mode, whether
 * the configured contents and page files exist, and the help folder. showPage maps that device
 * path to a host path and opens it as a folder or as a file with its anchor. The knob scrolls the
 * view.
 */
#include "screens/system/DlgSysHelp.h"

#include "resources/dialogs/base/BaseTemplates.h"
#include "ui/AppFonts.h"
#include "ui/ShellSettings.h"

#include "core/model/ActiveTestKind.h"

#include "platform/base/DebugOutput.h"
#include "platform/base/DeviceFileSystem.h"
#include "platform/base/Messages.h"
#include "platform/gui/GuiMessages.h"

#include <utility>

DlgSysHelp::DlgSysHelp(std::string title, std::function<std::uint8_t()> pairMode, plat::Window* parent)
    : DlgPopup(kTemplateId, parent), title_(std::move(title)), pairMode_(std::move(pairMode)) {
    SystemTemplates::registerAll();
}

DlgSysHelp::~DlgSysHelp() { plat::debugRaw("In DlgSysHelp::~DlgSysHelp\r\n"); }

bool DlgSysHelp::onInitDialog() {
    plat::debugRaw("In DlgSysHelp::OnInitDialog\r\n");
    DlgPopup::onInitDialog();
    attachOwnerDrawButton(close_, plat::IDOK);
    attachControl(titleText_, BaseTemplates::kTitleId);
    setControlFont(BaseTemplates::kTitleId, AppFonts::tahoma18Bold(), true);
    setTitle(title_);
    placeTopLeft(false);

    const plat::Rect client = clientRect();
    plat::ItemInfo info;
    info.id = kBrowserId;
    info.kind = plat::ItemKind::Custom;
    // The view is inset 2 px at the sides and bottom and 50 px at the top, leaving room for the
    // title; a client area of 0,0,800,600 gives 2,50,798,598.
    info.rect = {client.left + kInset, client.top + kTopInset, client.right - kInset, client.bottom - kInset};
    // If creation fails, showPage later returns false because the browser does not exist.
    if (browser_.createItem(*this, info)) {
        browser_.setNavigated([](const std::string& url) {
            plat::debugRaw("In DlgSysHelp::OnNavigateComplete2\r\n");
            plat::debugRaw("In DlgSysHelp::OnBeforeNavigate2: %s\r\n", url.c_str());
        });
    }
    // The page waits for this timer rather than loading during init.
    setTimer(kPageTimer, kPageDelayMs);
    return true;
}

HelpPage DlgSysHelp::pickPage() const {
    const ShellSettings& s = ShellSettings::instance();
    const auto fs = plat::DeviceFileSystem::current();
    // With no device file system, a default HelpPage is returned.
    if (!fs) return {};
    // A path that names a folder counts as absent here.
    auto isFile = [&](const std::string& path) { return fs->exists(path) && !fs->isFolder(path); };
    return HelpTopic::page(ActiveTestKind.get(), pairMode_ ? pairMode_() : 0, isFile(s.helpContents.get()),
                           isFile(s.helpPage.get()), s.helpFolder.get());
}

bool DlgSysHelp::showPage() {
    const HelpPage page = pickPage();
    const auto fs = plat::DeviceFileSystem::current();
    // False when nothing was picked, there is no file system or there is no browser; a failed host
    // mapping below also gives false.
    if (page.devicePath.empty() || !fs || !browser_.exists()) return false;
    plat::debugRaw("In DlgSysHelp::Nav2URL:: %s%s%s\r\n", page.devicePath.c_str(), page.anchor.empty() ? "" : "#",
                   page.anchor.c_str());
    std::filesystem::path host;
    if (!fs->toHost(page.devicePath, host)) return false;
    // Folders open without the anchor.
    const bool shown = fs->isFolder(page.devicePath) ? browser_.openFolder(host) : browser_.openFile(host, page.anchor);
    if (!shown)
        plat::debugRaw("In DlgSysHelp::OnNavigateErrorIncorrect, scode = %08X, url = %s\r\n", 0x800C0005u,
                       page.devicePath.c_str());
    return shown;
}

plat::LResult DlgSysHelp::windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) {
    // The timer fires only once: it is killed on the first tick, and pageShown_ keeps any later
    // tick from showing the page again.
    if (message != plat::WM_TIMER || w != kPageTimer) return DlgPopup::windowProc(message, w, l);
    killTimer(kPageTimer);
    if (!pageShown_) {
        pageShown_ = true;
        showPage();
    }
    return 0;
}

bool DlgSysHelp::onKnob(int steps) {
    // Zero and values outside -127..127 return false; any other value scrolls exactly one line in
    // its sign's direction, so 5 scrolls +1 and -3 scrolls -1.
    if (steps == 0 || steps < -127 || steps > 127) return false;
    browser_.scrollLine(steps < 0 ? -1 : 1);
    return true;
}

void DlgSysHelp::onLButtonDown(plat::Point p) {
    plat::debugRaw("In DlgSysHelp::OnLButtonDown\r\n");
    DlgPopup::onLButtonDown(p);
}
