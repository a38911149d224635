#pragma once
// One sequence in memory: its identity in the job (name, note, row id, target, date), the DMM pair
// and wire choices, and the results of the five stages. Two process-wide instances exist,
// `LiveSequence` and `ReferenceSequence` (SequenceGlobals.h).
//
// Screen workers write the live sequence while the UI thread reads it: one lock per sequence guards
// every block, stage and identity field. Records are copied out under it and flags are set under it;
// observers are notified after it is released.

#include "core/model/Observable.h"
#include "jobdb/PendingNotifications.h"
#include "jobdb/StageResults.h"
#include "jobdb/StageResultsDisconnected.h"
#include "jobdb/StageResultsEndOfLine.h"
#include "jobdb/StageResultsOpenCircuit.h"
#include "platform/base/SystemTime.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// A target of the job tree (core/model).
class JobTreeNode;

namespace jobdb {

class SequenceResults : public Observable {
public:
    SequenceResults();
    SequenceResults(const SequenceResults&) = delete;
    SequenceResults& operator=(const SequenceResults&) = delete;
    ~SequenceResults() override;

    virtual int isUnsaved() const { return unsaved_.load() ? 1 : 0; }
    virtual int isEmpty() const { return empty_.load() ? 1 : 0; }
    // Every stage's clear with the same notify flag; always 0.
    virtual int clear(int notify);

    StageResults* getStageOnHook() { return &onHook_; }
    StageResults* getStageOffHook() { return &offHook_; }
    StageResultsDisconnected* getStageDisconnected() { return &disconnected_; }
    StageResultsOpenCircuit* getStageOpenCircuit() { return &openCircuit_; }
    StageResultsEndOfLine* getStageEndOfLine() { return &endOfLine_; }
    // The stage of a `CurrentStage` value: 0..3 as given, any other value End of Line.
    StageResults& stageAt(int stage);
    const StageResults& stageAt(int stage) const;

    // Every block to its no-value marks; flags untouched, nobody notified.
    virtual void resetData();
    // Data and flags as a new sequence holds them (what a reset keeps is cleared too); the identity and
    // the choices stay; only the flag chain's own refresh notifies. For a staging sequence used again.
    void renewData();
    // The data of every block of every stage into the other sequence; its identity, choices and flags
    // are not touched and nobody is notified.
    virtual void copyTo(SequenceResults& other) const;

    // The DMM choices: VDC, VAC, RES, CAP 0 None, 1 Balanced, 2 All Pairs; IDC, IAC 0 None,
    // 1 All Wires. Setters store without notifying and without touching the flags.
    virtual void getVdcPairSet(std::int32_t* out) const { *out = vdcPairSet_; }
    virtual void setVdcPairSet(std::int32_t v) { vdcPairSet_ = v; }
    virtual void getVacPairSet(std::int32_t* out) const { *out = vacPairSet_; }
    virtual void setVacPairSet(std::int32_t v) { vacPairSet_ = v; }
    virtual void getResPairSet(std::int32_t* out) const { *out = resPairSet_; }
    virtual void setResPairSet(std::int32_t v) { resPairSet_ = v; }
    virtual void getCapPairSet(std::int32_t* out) const { *out = capPairSet_; }
    virtual void setCapPairSet(std::int32_t v) { capPairSet_ = v; }
    virtual void getIdcWireSet(std::int32_t* out) const { *out = idcWireSet_; }
    virtual void setIdcWireSet(std::int32_t v) { idcWireSet_ = v; }
    virtual void getIacWireSet(std::int32_t* out) const { *out = iacWireSet_; }
    virtual void setIacWireSet(std::int32_t v) { iacWireSet_ = v; }

    // unsaved = any stage unsaved, empty = every stage empty; notifies on a change when asked.
    virtual int refreshFlags(int notify);

    std::string getName() const;
    std::int64_t getSequenceId() const;
    JobTreeNode* getTarget() const;
    plat::SystemTime getDate() const;
    // Stores a different name, id or target; always copies the date, which alone is no change.
    // 1 when the name, id or target changed (and then notifies when asked).
    int setIdentity(const std::string& name, std::int64_t sequenceId, const plat::SystemTime& date,
                    JobTreeNode* target, int notify);
    // A new sequence: empty name and note, id 0, no target, the local time now; notifies.
    void resetIdentity();

    std::string getNote() const;
    void setNote(const std::string& note);
    int isNoteLoaded() const { return noteLoaded_.load() ? 1 : 0; }
    void setNoteLoaded(int loaded) { noteLoaded_ = loaded != 0; }

    // Takes the data of a freshly loaded sequence: every block's data and unsaved flag from the
    // source, emptiness recomputed, the flag chain notified (each object at most once) and the DMM
    // display told once. The source is left as it was. Loading fills a staging sequence and hands it
    // over here only when the whole load succeeded.
    void replaceDataFrom(const SequenceResults& source);

    // Where the DMM display notification goes: DmmDataChanged for the two global sequences; a staging
    // sequence of a load has none, so its many row writes tell nobody.
    Observable* dmmDisplay() const { return dmmDisplay_.load(); }
    void setDmmDisplay(Observable* display) { dmmDisplay_ = display; }

    std::mutex& mutex() const { return mutex_; }
    int refreshFlagsLocked(int notify, PendingNotifications& pending);

private:
    mutable std::mutex mutex_;
    std::atomic<Observable*> dmmDisplay_;
    std::string note_;
    std::atomic<bool> noteLoaded_{false};
    std::atomic<std::int32_t> vdcPairSet_{0}, vacPairSet_{0}, resPairSet_{0}, capPairSet_{0};
    std::atomic<std::int32_t> idcWireSet_{0}, iacWireSet_{0};
    std::string name_;
    std::atomic<bool> unsaved_{false};
    std::atomic<bool> empty_{true};
    std::int64_t sequenceId_ = 0;
    JobTreeNode* target_ = nullptr;
    plat::SystemTime date_{};
    StageResults onHook_;
    StageResults offHook_;
    StageResultsDisconnected disconnected_;
    StageResultsOpenCircuit openCircuit_;
    StageResultsEndOfLine endOfLine_;
};

} // namespace jobdb
