/*
 * Keeps the analyzer's graph, its scale and the audio scope in step with the shared options and
 * tables. Mode, window and spectrum clicks change the options and the graph model at once.
 * refreshGraph and refreshScope copy the worker's values under the tables' read lock and redraw
 * only when a generation counter has moved since the last draw. Mode 0 is frequency, 1 packet
 * hits, 2 payload and -1 none.
 */
#include "screens/manual/voip/VoipGraphControls.h"

#include "screens/manual/voip/DlgManualVoIPPlus.h"

#include <algorithm>

namespace {
using T = VoipTemplates;
using voip::VoipText;
} // namespace

VoipGraphControls::VoipGraphControls(DlgManualVoIPPlus& screen, voip::VoipTables& tables, voip::VoipOptions& options)
    : screen_(screen), tables_(tables), options_(options) {}

void VoipGraphControls::bind() {
    screen_.setControlText(T::kWindowId, "Hamming Window");
    screen_.check(T::kFrequencyId, true);
    screen_.check(T::kAverageId, true);
    screen_.check(T::kWindowId, true);
    screen_.attachControl(graph_, T::kGraphId);
    screen_.attachControl(scale_, T::kScaleId);
    screen_.attachControl(scope_, T::kScopeId);
    scope_.moveWindow(AudioScope::fitted(scope_.windowRect()));
    // The options learn how many columns the graph has.
    options_.graphPoints = graph_.columns();
    reset();
    // Unit mode 1 (hertz) matches the frequency box ticked above.
    scale_.setUnitMode(1);
}

void VoipGraphControls::reset() {
    graph_.model().reset();
    graph_.model().setKind(options_.graphMode.load());
    // The check lets reset run before the graph window exists.
    if (graph_.exists()) graph_.invalidate(false);
}

void VoipGraphControls::clear() {
    // The stored generation becomes ~0u, so the next refreshGraph redraws unless the table's
    // generation is exactly that value.
    graphGeneration_ = ~0u;
    reset();
}

void VoipGraphControls::clearScale() {
    scale_.setUnitMode(0);
    scale_.setMaximum(0);
    scale_.invalidate(false);
}

void VoipGraphControls::onGraphMode(int id) {
    // Frequency maps to 0, packet hits to 1, and any other id to 2.
    const int mode = id == T::kFrequencyId ? 0 : id == T::kPacketHitsId ? 1 : 2;
    // For example, with mode 1 active and its box ticked, a click on packet hits gives on false:
    // graphMode becomes -1 and all three boxes are cleared.
    const bool on = options_.graphMode.load() != mode || !screen_.checked(id);
    // Turning a mode off leaves no mode on (the graph then shows nothing new).
    options_.graphMode = on ? mode : -1;
    screen_.check(T::kFrequencyId, on && mode == 0);
    screen_.check(T::kPacketHitsId, on && mode == 1);
    screen_.check(T::kPayloadId, on && mode == 2);
    reset();
    // The model keeps the clicked mode's kind even when the mode is turned off, never -1.
    graph_.model().setKind(std::max(0, mode));
    if (mode == 0) {
        // Window-length buttons apply only to hits and payload, so frequency disables them.
        for (int z : {T::kLongerId, T::kShorterId, T::kLongestId, T::kShortestId})
            screen_.enable(z, false);
        if (on) {
            scale_.setUnitMode(1);
            graph_.model().captions[0] = "0";
            graph_.model().captions[1] = "250 Hz";
        }
    } else if (on) {
        const double window = mode == 1 ? options_.packetHitsWindowMs.load() : options_.payloadWindowMs.load();
        // Longer stays enabled only below the longest window, and Shorter only above the shortest.
        screen_.enable(T::kLongerId, window < kLongestWindowMs);
        screen_.enable(T::kShorterId, window > kShortestWindowMs);
        screen_.enable(T::kLongestId, true);
        screen_.enable(T::kShortestId, true);
        scale_.setUnitMode(mode == 1 ? 0 : 2);
        graph_.model().captions[0] = "0 s";
    } else {
        for (int z : {T::kLongerId, T::kShorterId, T::kLongestId, T::kShortestId})
            screen_.enable(z, false);
        // Turning payload off keeps the byte unit; turning hits off leaves the scale's unit as it
        // was.
        if (mode == 2) scale_.setUnitMode(2);
    }
    scale_.invalidate(false);
    graph_.invalidate(false);
}

void VoipGraphControls::onWindowLength(int id, bool running) {
    const int mode = options_.graphMode.load();
    // The buttons act only during a run in hits or payload mode, and each of those modes keeps its
    // own window length.
    if (!running || (mode != 1 && mode != 2)) return;
    auto& window = mode == 1 ? options_.packetHitsWindowMs : options_.payloadWindowMs;
    double w = window.load();
    switch (id) {
    // One step is taken only while the window is still inside the bounds.
    case T::kLongerId: if (w < kLongestWindowMs) w += kWindowStepMs; break;
    case T::kShorterId: if (w > kShortestWindowMs) w -= kWindowStepMs; break;
    case T::kLongestId: w = kLongestWindowMs; break;
    case T::kShortestId: w = kShortestWindowMs; break;
    default: return;
    }
    window = w;
    screen_.enable(T::kLongerId, w < kLongestWindowMs);
    screen_.enable(T::kShorterId, w > kShortestWindowMs);
}

void VoipGraphControls::onSpectrumOption(int id) {
    voip::ArrivalGraphModel& m = graph_.model();
    // The audio filter toggles in any mode.
    if (id == T::kAudioFilterId) {
        options_.audioFilter = !options_.audioFilter;
        screen_.check(id, options_.audioFilter);
        return;
    }
    // Outside frequency mode the spectrum options do not change; each box is re-ticked from the
    // model or the options, which undoes the click.
    if (options_.graphMode.load() != 0) {
        screen_.check(id, id == T::kAverageId ? m.average()
                          : id == T::kPeakId  ? m.peak()
                          : id == T::kCurrentId ? m.current()
                                                : options_.hammingWindow.load());
        return;
    }
    switch (id) {
    // Each toggle also clears what that option had gathered, so the new setting starts empty.
    case T::kAverageId: m.setAverage(!m.average()); m.clearAverages(); screen_.check(id, m.average()); break;
    case T::kPeakId: m.setPeak(!m.peak()); m.clearPeaks(); screen_.check(id, m.peak()); break;
    case T::kCurrentId: m.setCurrent(!m.current()); m.clearValues(); screen_.check(id, m.current()); break;
    case T::kWindowId:
        options_.hammingWindow = !options_.hammingWindow;
        screen_.check(id, options_.hammingWindow);
        break;
    default: break;
    }
    graph_.invalidate(false);
}

void VoipGraphControls::refreshGraph(bool force) {
    std::uint32_t generation = 0;
    std::array<double, voip::VoipTables::kGraphValues> values{};
    double maximum = 0.0;
    std::string left, right, fundamental;
    tables_.read([&](const voip::VoipTables& t) {
        generation = t.graphGeneration;
        values = t.graph;
        maximum = t.graphMax;
        left = t.text(VoipText::GraphCaptionLeft);
        right = t.text(VoipText::GraphCaptionRight);
        fundamental = t.text(VoipText::Fundamental);
    });
    // An unchanged generation skips the redraw unless force is set.
    if (!force && generation == graphGeneration_) return;
    graphGeneration_ = generation;
    const int mode = options_.graphMode.load();
    voip::ArrivalGraphModel& m = graph_.model();
    m.setKind(std::max(0, mode));
    // For example, with 100 rows and a maximum of 400, the factor is 0.25 and a column of 400
    // becomes 100, filling the graph. Frequency values are drawn unscaled.
    if (mode != 0 && maximum > 0.0) {
        // Hits and bytes are scaled so that the largest column fills the graph; the scale names it.
        const double factor = graph_.rows() / maximum;
        for (double& v : values)
            v *= factor;
    }
    m.setValues(values.data(), graph_.columns());
    // An empty caption from the tables keeps the model's previous caption.
    if (!left.empty()) m.captions[0] = left;
    if (!right.empty()) m.captions[1] = right;
    m.captions[2] = mode == 0 ? fundamental : std::string();
    // The clamp keeps the conversion inside the 32-bit range, and negative values become 0.
    scale_.setMaximum(static_cast<std::uint32_t>(std::clamp(maximum, 0.0, 4.0e9)));
    graph_.invalidate(false);
    scale_.invalidate(false);
}

void VoipGraphControls::refreshScope() {
    const std::uint32_t generation = tables_.read([](const voip::VoipTables& t) { return t.scopeGeneration; });
    // The scope trace is copied and redrawn only when its generation has changed.
    if (generation == scopeGeneration_) return;
    scopeGeneration_ = generation;
    scope_.setTrace(tables_.read([](const voip::VoipTables& t) { return t.scope; }));
    scope_.invalidate(false);
}
