#pragma once
// One sequence stage's results: DMM, audio, RF spectrum, RF level and RF antenna blocks in every
// stage; the Disconnected, Open Circuit and End of Line stages add theirs (their own classes).
// `unsaved` = any block unsaved, `empty` = every block empty; recomputed on every block change.

#include "core/model/Observable.h"
#include "jobdb/AudioResultBlock.h"
#include "jobdb/DmmResultBlock.h"
#include "jobdb/PendingNotifications.h"
#include "jobdb/RfAntennaResultBlock.h"
#include "jobdb/RfLevelResultBlock.h"
#include "jobdb/RfSpectrumResultBlock.h"
#include "jobdb/TestFamily.h"

#include <atomic>
#include <vector>

namespace jobdb {

class SequenceResults;

class StageResults : public Observable {
public:
    StageResults(int stage, SequenceResults* owner);
    StageResults(const StageResults&) = delete;
    StageResults& operator=(const StageResults&) = delete;
    ~StageResults() override = default;

    virtual int isUnsaved() const { return unsaved_.load() ? 1 : 0; }
    virtual int isEmpty() const { return empty_.load() ? 1 : 0; }
    // Clears every block, recomputes the flags; notifies when asked and anything changed.
    virtual int clear(int notify);

    DmmResultBlock* getDmm() { return &dmm_; }
    AudioResultBlock* getAudio() { return &audio_; }
    RfSpectrumResultBlock* getRfSpectrum() { return &rfSpectrum_; }
    RfLevelResultBlock* getRfLevel() { return &rfLevel_; }
    RfAntennaResultBlock* getRfAntenna() { return &rfAntenna_; }
    const DmmResultBlock* getDmm() const { return &dmm_; }
    const AudioResultBlock* getAudio() const { return &audio_; }
    const RfSpectrumResultBlock* getRfSpectrum() const { return &rfSpectrum_; }
    const RfLevelResultBlock* getRfLevel() const { return &rfLevel_; }
    const RfAntennaResultBlock* getRfAntenna() const { return &rfAntenna_; }

    // Every block to its no-value marks; flags untouched, nobody notified.
    virtual void resetData();
    // The five blocks every stage carries; flags of the other stage untouched, nobody notified.
    void copyTo(StageResults& other) const;
    // Recomputes the flags from the blocks, notifies when they changed and notify is set, then has the
    // sequence recompute its own. 1 when this stage's flags changed.
    virtual int refreshFlags(int notify);

    // The block of a family, null when this stage does not carry it.
    ResultBlock* block(TestFamily family);
    const ResultBlock* block(TestFamily family) const;
    // Every block of the stage, the added ones last.
    const std::vector<ResultBlock*>& blocks() const { return blocks_; }

    int stage() const { return stage_; }
    SequenceResults* owner() const { return owner_; }
    std::mutex& mutex() const;

    int refreshFlagsLocked(int notify, PendingNotifications& pending);
    int clearLocked(int notify, PendingNotifications& pending);
    void resetDataLocked();
    // Copies every block (the added ones too) into the other stage's blocks of the same kind.
    void copyAllLocked(StageResults& other) const;

protected:
    void addBlock(ResultBlock* block, TestFamily family);

private:
    const int stage_;
    std::atomic<bool> unsaved_{false};
    std::atomic<bool> empty_{true};
    DmmResultBlock dmm_;
    AudioResultBlock audio_;
    RfSpectrumResultBlock rfSpectrum_;
    RfLevelResultBlock rfLevel_;
    RfAntennaResultBlock rfAntenna_;
    SequenceResults* const owner_;
    std::vector<ResultBlock*> blocks_;
    std::vector<TestFamily> families_;
    mutable std::mutex ownMutex_;
};

} // namespace jobdb
