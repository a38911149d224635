#pragma once
// Base of the full-size test screens: the three pair-indicator strips, the pair requests of child
// controls (WM_APP+6), and selectPair / setWiresPresent / screenChangeAllowed for the main window.

#include "core/model/Observer.h"
#include "ui/BoardRequestQueue.h"
#include "ui/LeadStrip.h"
#include "ui/NewestRequest.h"
#include "ui/PairsStrip.h"
#include "ui/ScreenPanel.h"

#include <atomic>
#include <memory>
#include <string>

class TestScreenBase : public ScreenPanel, public Observer {
public:
    TestScreenBase(int templateId, plat::Window* parent);
    ~TestScreenBase() override;

    // Hooks around show and hide for derived screens; empty here.
    virtual void beforeShow() {}
    virtual void afterHide() {}
    // Around a dialog that the main window runs modally over the screen; empty here.
    virtual void modalStarting() {}
    virtual void modalEnded(plat::WParam /*w*/) {}
    virtual bool screenChangeAllowed() { return true; }
    // The pair selected on the analog board, with kPairTries tries, sent through the screen's request
    // queue: after the screen's requests before it (a view toggle's bias off), before a run started
    // after it. 1 once sent on its way.
    virtual int selectPair(std::uint8_t primary, std::uint8_t secondary);
    // On the UI thread once the newest pair pick has ended (result 1: the analog board confirmed it); an
    // older one's end, with a newer pick on its way, is of no account. Nothing here.
    virtual void pickEnded(int /*result*/, std::uint8_t /*primary*/, std::uint8_t /*secondary*/) {}
    // On the UI thread as a pick is made, before its request is posted. Nothing here.
    virtual void pickMade() {}
    // The newest pick still on its way to the analog board (primary << 8 | secondary), -1 when none.
    int pickOnItsWay() const { return pickOnItsWay_; }
    static constexpr int kPairTries = 5;
    virtual void setWiresPresent(std::uint32_t wireMask);
    virtual std::string getName() const = 0;

    void show() override;
    void hide() override;
    void getRect(std::int32_t& x, std::int32_t& y, std::int32_t& cx, std::int32_t& cy) const override;
    void attachHooks() override;
    void detachHooks() override;
    void update(std::int32_t eventId) override;
    plat::LResult windowProc(std::uint32_t message, plat::WParam w, plat::LParam l) override;

    // Whether the current selection may be replaced from a screen: no pair, two modular wires, or a
    // modular wire against lead 11 or 12.
    static bool selectionReplaceable(std::uint8_t primary, std::uint8_t secondary);

    PairsStrip& pairsStrip() { return pairs_; }
    LeadStrip& lead12Strip() { return lead12_; }
    LeadStrip& lead11Strip() { return lead11_; }
    // The screen's board requests (its set-up, its handlers', its put-back), each run on a board's line:
    // what their work uses of the screen must last until they end.
    BoardRequestQueue& boardRequests() { return requests_; }
    std::uint8_t displayOption() const { return displayOption_; }

protected:
    // Puts a strip over a placeholder item of the template (its rectangle), hiding the placeholder.
    bool placeStrip(PairStrip& strip, int placeholderId);

private:
    PairsStrip pairs_;
    LeadStrip lead12_{12};
    LeadStrip lead11_{11};
    std::uint8_t displayOption_ = 0;
    int pickOnItsWay_ = -1; // the UI thread's
    NewestRequest picks_;   // picks made, the UI thread's
    // The newest pick, read by each pick's request as it goes: one that goes after a newer pick was sent
    // (by the set-up, which sends the newest) sends the newer pair, never the older after it.
    std::shared_ptr<std::atomic<int>> newestPick_ = std::make_shared<std::atomic<int>>(-1);
    // A run screen ends its requests first in its destructor (TestRunScreen::endRunsBeforeMembersGo);
    // going, the queue cancels what is left.
    BoardRequestQueue requests_;
};
