#!/usr/bin/env python3
"""What the status line says of each board while the programs run, on every test screen, with its
figures: run by hand on the release build (about ten minutes a group; its counts over fixed spans of
garbling are figures of a quiet machine, so it is no CI test). vorne-boardsim
on pseudo-terminals (its command input silences a board, "silent smc|auc|pbx on|off", and garbles a
link, "garble com6|com7 RATE"), vorne offscreen on a device root of its own with pair 4-5 selected,
every new status line told on stderr (--trace-ui) and saved as a PNG. One program per group (manual or
sequence, the first argument after the programs); each screen of the group is chosen by its menu in
turn and Start pressed where it runs without more set-up, then:

- the SMC board falls silent: the status line must name it ("The SMC board does not answer") and
  come back once it answers;
- the PBX board is silent from the start (nothing asks it anything at run time until a screen uses it):
  the screens before the first audio screen must not name it, the audio screen must ("The PBX board
  does not answer") and come back once the board answers;
- the line to the analog board garbles 1 %, then 5 %, of its bytes for GARBLE_S seconds each: the
  status line must never say that the analog board does not answer (it does, the line spoils its
  frames), and a notice, once shown, must stand at least NOTICE_HOLD_S; the changes of the status
  line are counted and printed per minute;
- the line whole again, the next screen must not come up with the last screen's losing frames;
- on the FDR and NLJD screens, the analog board falls silent for SILENT_S: the sweeps (48) and the NLJD
  set-ups (32) the board is sent meanwhile are counted from the simulator's frame log; they must come
  no more often than one a try interval (400 ms) once the board is known silent.

usage: board_notices.py VORNE VORNE-BOARDSIM manual|sequence OUT-DIR [GARBLE_S [SCREEN ...]]
With --figures-only before the programs the rules are not checked (the figures of an older build)."""

import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from vorne_e2e import BoardSim, Vorne, fresh_pictures, report  # noqa: E402
from vorne_job_by_key import START, Failure, Session  # noqa: E402
from vorne_silent_screens import SCREENS, last_status, start, status_after  # noqa: E402

ANALOG_SILENT = "The analog board does not answer"
SMC_SILENT = "The SMC board does not answer"
PBX_SILENT = "The PBX board does not answer"
LOSING = "The line is losing frames"
NOTICES = (ANALOG_SILENT, SMC_SILENT, PBX_SILENT, LOSING)
NOTICE_HOLD_S = 2.0
# The status poll of --trace-ui (20 ms) and the log reader's own stamps, on a loaded machine.
HOLD_SLACK_S = 0.25
# A silent SMC board is known after eight unanswered frames and a second without a word from it; the
# keep-alive asks it twice a second once it has been quiet for five seconds.
SMC_NOTICE_LIMIT_S = 25
RECOVER_LIMIT_S = 12
# A losing line ends ten seconds after its last garbled frame (one frame from the board after that).
LOSING_END_LIMIT_S = 20
GARBLE_S = 12
PBX_SCREENS = ("Manual_Audio", "Seq_Audio")
# The request the silent analog board keeps being sent on a screen: the FDR sweep (48), the NLJD set-up (32).
SILENT_REQUESTS = {"Manual_FDR": 0x30, "Seq_FDR": 0x30, "Manual_NLJD": 0x20, "Seq_NLJD": 0x20}
SILENT_S = 10
TRY_S = 0.4
SILENCE_KNOWN_S = 4  # eight tries 400 ms apart and a second without a word: the board is known silent


def notice_of(text):
    return next((n for n in NOTICES if text.startswith(n)), None)


def sim_command(s, line):
    before = len(s.sim_log.snapshot())
    s.sim.command(line)
    if not s.wait_sim(lambda l: "done '%s'" % line in l, 10, before):
        raise Failure("the simulator did not take '%s'" % line)


def statuses(s, name, start, end=None):
    """The status lines of the screen between two log positions: [(time, text)]."""
    prefix = "vorne: status %s: " % name
    return [(t, l[len(prefix):]) for t, l in s.log.timed()[start:end] if l.startswith(prefix)]


def board_silence(s, name, board, notice, figures, failures):
    mark = len(s.log.snapshot())
    t0 = time.monotonic()
    sim_command(s, "silent %s on" % board)
    said = status_after(s, name, lambda t: t.startswith(notice), SMC_NOTICE_LIMIT_S, mark)[0]
    mark = len(s.log.snapshot())
    sim_command(s, "silent %s off" % board)
    if said is None:
        failures.append("%s: the status line kept %r with the %s board silent" % (name, last_status(s, name), board))
        return
    t1 = time.monotonic()
    back = status_after(s, name, lambda t: not t.startswith(notice), RECOVER_LIMIT_S, mark)[0]
    figures.append("%s: %r %.1f s after the %s board fell silent, gone %s s after it answered"
                   % (name, notice, said - t0, board, "%.1f" % (back - t1) if back else "never"))
    if back is None:
        failures.append("%s: %r stayed once the %s board answered" % (name, notice, board))


def pbx_returns(s, name, figures, failures):
    """The PBX board silent since the start: named on the screen that uses it, until it answers."""
    said = status_after(s, name, lambda t: t.startswith(PBX_SILENT), RECOVER_LIMIT_S, 0)[0]
    mark = len(s.log.snapshot())
    sim_command(s, "silent pbx off")
    s.pbx_silent = False
    if said is None:
        failures.append("%s: the status line kept %r with the PBX board silent" % (name, last_status(s, name)))
        return
    t1 = time.monotonic()
    back = status_after(s, name, lambda t: not t.startswith(PBX_SILENT), RECOVER_LIMIT_S, mark)[0]
    figures.append("%s: %r while the PBX board was silent, gone %s s after it answered"
                   % (name, PBX_SILENT, "%.1f" % (back - t1) if back else "never"))
    if back is None:
        failures.append("%s: %r stayed once the PBX board answered" % (name, PBX_SILENT))


def silent_requests(s, name, code, figures, failures, check):
    """The requests a silent analog board is sent on the screen, per second, once it is known silent."""
    sim_command(s, "silent auc on")
    time.sleep(SILENCE_KNOWN_S)
    mark = len(s.sim_log.snapshot())
    t0 = time.monotonic()
    time.sleep(SILENT_S)  # the span whose requests are counted: nothing is waited for here
    t1 = time.monotonic()
    lines = s.sim_log.snapshot()[mark:]
    sim_command(s, "silent auc off")
    sent = sum(1 for l in lines if " AUC <- %02X " % code in l + " ")
    rate = sent / (t1 - t0)
    figures.append("%s: %d requests %02X in %.1f s to the silent analog board (%.1f a second)"
                   % (name, sent, code, t1 - t0, rate))
    if check and sent > (t1 - t0) / TRY_S + 1:
        failures.append("%s: %d requests in %.1f s to a silent board: more than one a try interval"
                        % (name, sent, t1 - t0))
    mark = len(s.log.snapshot())
    status_after(s, name, lambda t: not t.startswith(ANALOG_SILENT), RECOVER_LIMIT_S, mark)


def garble(s, name, rate, seconds, figures, failures, check):
    # The status line as it stands when the garbling begins counts as the first.
    mark = len(s.log.snapshot())
    t0 = time.monotonic()
    sim_command(s, "garble com7 %g" % rate)
    time.sleep(seconds)  # the span whose status lines are counted: nothing is waited for here
    sim_command(s, "garble com7 0")
    t1 = time.monotonic()
    lines = statuses(s, name, mark)
    lines = [(t, text) for t, text in lines if t <= t1]
    changes = len(lines)
    notice_changes = 0
    shown = [(t0, last_status_before(s, name, mark))] + lines
    for (t_prev, prev), (t, text) in zip(shown, shown[1:]):
        if notice_of(prev or "") or notice_of(text):
            notice_changes += 1
        if check and notice_of(prev or "") and t - t_prev < NOTICE_HOLD_S - HOLD_SLACK_S and t_prev > t0:
            failures.append("%s: %r stood %.2f s at %g %% garble" % (name, prev, t - t_prev, rate * 100))
    silent = sum(1 for _, text in lines if text.startswith(ANALOG_SILENT))
    per_minute = 60.0 / (t1 - t0)
    figures.append("%s at %g %% garble for %.0f s: %d status changes (%.1f a minute), %d to or from a notice "
                   "(%.1f a minute), 'does not answer' %d times"
                   % (name, rate * 100, t1 - t0, changes, changes * per_minute, notice_changes,
                      notice_changes * per_minute, silent))
    if check and silent:
        failures.append("%s: the analog board said silent %d times at %g %% garble" % (name, silent, rate * 100))


def last_status_before(s, name, mark):
    texts = statuses(s, name, 0, mark)
    return texts[-1][1] if texts else None


def visit(s, name, go, runs, figures, failures, garble_s, check):
    before = len(s.log.snapshot())
    go(s)
    arrived = status_after(s, name, lambda t: True, 30, before)
    if arrived[0] is None:
        raise Failure("%s: no status line after it was chosen" % name)
    if check and notice_of(arrived[1]) == LOSING:
        failures.append("%s: came up with %r from the screen before" % (name, arrived[1]))
    if runs:
        start(s, name)
    if s.pbx_silent:
        if name in PBX_SCREENS:
            pbx_returns(s, name, figures, failures)
        elif any(t.startswith(PBX_SILENT) for _, t in statuses(s, name, before)):
            failures.append("%s: named the PBX board, which it does not use" % name)
    board_silence(s, name, "smc", SMC_SILENT, figures, failures)
    if name in SILENT_REQUESTS:
        silent_requests(s, name, SILENT_REQUESTS[name], figures, failures, check)
    for rate in (0.01, 0.05):
        garble(s, name, rate, garble_s, figures, failures, check)
    # The line whole again: the losing notice goes (a clean window of frames, or the hold).
    mark = len(s.log.snapshot())
    if notice_of(last_status(s, name) or "") and status_after(s, name, lambda t: not notice_of(t),
                                                                 LOSING_END_LIMIT_S, mark)[0] is None:
        failures.append("%s: %r stayed with the line whole" % (name, last_status(s, name)))
    # A running sequence test greys the stage menu: the run is stopped before the next screen is chosen.
    if "Running" in (last_status(s, name) or ""):
        mark = len(s.log.snapshot())
        s.press(START)
        status_after(s, name, lambda t: "Running" not in t, RECOVER_LIMIT_S, mark)


def main():
    args = sys.argv[1:]
    check = "--figures-only" not in args
    args = [a for a in args if a != "--figures-only"]
    vorne_path, boardsim, group, out = args[:4]
    garble_s = float(args[4]) if len(args) > 4 else GARBLE_S
    only = set(args[5:])
    pictures = fresh_pictures(os.environ.get("VORNE_TEST_OUT") or out, "board_notices_" + group)
    failures, figures = [], []
    sim = BoardSim(boardsim, ["--log", "--commands", "--silent", "pbx"])
    with tempfile.TemporaryDirectory(prefix="vorne-e2e-") as root:
        vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "--screenshots", pictures, "5"])
        s = Session(sim, vorne, pictures)
        s.pbx_silent = True
        try:
            s.painted_on_pair_4_5()
            for name, go, runs in SCREENS[group]:
                if not only or name in only:
                    visit(s, name, go, runs, figures, failures, garble_s, check)
        except Failure as e:
            failures.append(str(e))
        vorne.finish(failures)
    sim.stop()
    print("\n".join(figures))
    return report(failures, vorne, sim, "every %s test screen named its silent boards and held its notices"
                  % group, 40)


if __name__ == "__main__":
    sys.exit(main())
