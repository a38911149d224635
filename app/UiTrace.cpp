#include "UiTrace.h"

#include "platform/gui/Dialog.h"
#include "platform/gui/PopupMenu.h"
#include "platform/gui/Surface.h"

#include <cstdio>
#include <utility>

UiTrace::UiTrace(std::string pictures) : pictures_(std::move(pictures)) {
    plat::ModalRunner::setCurrent(this);
    menuPoll_.setInterval(20);
    QObject::connect(&menuPoll_, &QTimer::timeout, this, [this] {
        pollMenu();
        pollStatus();
    });
    menuPoll_.start();
}

UiTrace::~UiTrace() {
    plat::Window::setTextObserver({});
    plat::ModalRunner::setCurrent(nullptr);
}

void UiTrace::followStatus(int statusId, std::function<std::string()> status) {
    statusId_ = statusId;
    status_ = std::move(status);
    if (!status_) {
        plat::Window::setTextObserver({});
        return;
    }
    plat::Window::setTextObserver([this](const plat::Window& w) {
        if (w.id() != statusId_) return;
        // A menu that closed before the line was set (the pick that chose the screen) is told first,
        // as a poll would have told it.
        pollMenu();
        pollStatus();
    });
}

int UiTrace::run(plat::Dialog& dialog) {
    const int id = dialog.templateId();
    const int number = ++shown_;
    // Runs inside the dialog's own loop, once its window is built and initialised.
    QTimer::singleShot(0, this, [this, id, number] {
        if (!pictures_.empty())
            plat::Surface::savePng(pictures_ + "/dialog-" + std::to_string(number) + "-" +
                                   std::to_string(id) + ".png");
        std::fprintf(stderr, "vorne: dialog %d shown\n", id);
    });
    const int result = runner_.run(dialog);
    std::fprintf(stderr, "vorne: dialog %d ended (%d)\n", id, result);
    return result;
}

void UiTrace::pollStatus() {
    if (!status_) return;
    const std::string status = status_();
    if (status == lastStatus_) return;
    lastStatus_ = status;
    if (status.empty()) return;
    std::fprintf(stderr, "vorne: status %s\n", status.c_str());
    // Saved once the handler that set the line has returned, not in the middle of its work.
    if (!pictures_.empty())
        QTimer::singleShot(0, this, [this, shot = ++statusShots_] {
            plat::Surface::savePng(pictures_ + "/status-" + std::to_string(shot) + ".png");
        });
}

void UiTrace::pollMenu() {
    const plat::MenuTracker* tracker = plat::PopupMenu::activeTracker();
    const int levels = tracker ? tracker->openLevels() : 0;
    const unsigned tracked = plat::PopupMenu::trackCount();
    // A menu that closed and another that opened between two polls: the close is told first.
    if (tracked != menusTracked_ && levels != 0 && menuLevels_ != 0) {
        std::fprintf(stderr, "vorne: menu levels 0\n");
        menuLevels_ = 0;
    }
    menusTracked_ = tracked;
    if (levels == menuLevels_) return;
    const int opened = levels > menuLevels_ ? levels : 0;
    menuLevels_ = levels;
    std::fprintf(stderr, "vorne: menu levels %d\n", levels);
    if (!opened) return;
    // Where the entries of the level just opened are, for a script that taps them; and its picture.
    for (int i = 0;; ++i) {
        const plat::Rect r = tracker->itemRect(opened - 1, i);
        if (r.isEmpty()) break;
        std::fprintf(stderr, "vorne: menu level %d entry %d at %d,%d %dx%d\n", opened, i, r.left, r.top,
                     r.width(), r.height());
    }
    if (!pictures_.empty())
        plat::Surface::savePng(pictures_ + "/menu-" + std::to_string(tracked) + "-" + std::to_string(opened) +
                               ".png");
}
