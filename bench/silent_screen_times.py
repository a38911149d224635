#!/usr/bin/env python3
"""How long a silent board holds the operator, per test screen, with the real programs (run by hand on
the release build, never by CI): vorne-boardsim on pseudo-terminals, its boards silenced at run time
through its command input, vorne offscreen with pair 4-5 selected and every new status line told
(--trace-ui, polled every 20 ms on the UI thread, so a line is told only while that thread turns).

Per screen, two programs:
- quit: the screen chosen, Start, then all three boards fall silent; 1 s later SIGTERM. The figure is
  from "asked to quit" to "message loop ended" in the program's own log.
- arrive and leave: the analog board falls silent on the idle DMM start screen (the classify screen
  for the DMM screen itself); 1 s later the screen is chosen (arrive: from the simulator's Enter to the
  screen's first status line); the board answers again, Start, the board falls silent again and 1 s
  later the DMM screen is chosen (the classify screen from the DMM screen) (leave: from that Enter to
  the next screen's first status line).

With --next-key, the operator's next key instead: per screen, board and time silent, one program (its
screen served over VNC, so a finger can tap it) that goes through three moments, the boards silent
for that time before each:
- arrive: the screen chosen from the idle start screen (the classify screen for the DMM screen);
- leave: the boards answer, Start where the screen runs, they fall silent again, and the DMM screen
  (the classify screen from the DMM screen) is chosen;
- Power Off: the boards answer, the screen is chosen again, Start where it runs, they fall silent
  again, and Power is pressed (by a finger: System > Power).
At arrive and leave, the next key goes as soon as the screen shows its first status line: the Manual
tab, whose menu opens ("menu levels 1" in the program's log); Escape (a finger: the Options tab) closes
it again. A figure runs from the key (the simulator's "done" for it) or the finger's lift to its
effect (the menu open; for Power Off, "Turn device off?" shown), and includes up to 20 ms of the
menu's poll. Keys come from the SMC: with the SMC silent every step is a tap, as it is with --taps.
The screen's first status line after its choice is given too ("shown").
With --key mute or --key volume-up, the next key is a speaker key instead (47 mute, 49 up; each
followed by the key that undoes it: mute again, 48 down), at arrive and leave only. It goes once the
screen shows its first status line and the speaker as the SMC last answered for it (a screen's own
silencing, or the put-back of the screen left, already shown). The figures: from the key (the
simulator's "done" for it) to the status line gaining or losing " - MUTE" (a level key only shows when
it unmutes), and from the SMC telling the key to its receiving the speaker level (frame 28), in the
simulator's own times. The FDR and line tracer screens take no speaker keys; with the SMC silent no key
comes at all: those are skipped.
Options of --next-key, each followed by its values (commas or spaces):
  --screen NAME ...      the screens (default Manual_FDR)
  --boards B ...         the boards silent: analog, smc, pbx, all (default: the four in turn)
  --silent-for S ...     seconds silent before each moment (default 1 3 10)
  --key K                menu (default), mute or volume-up
  --taps                 taps also where the SMC answers
A program takes about three times its silence and 10-20 s more: with the defaults, about 5 minutes
a screen. Its Power Off figure runs from Yes to the end of the program's process.

With --power-off, Power Off alone: per screen, board, time silent and moment, one program, Power pressed
(by a finger where the SMC is silent) and its question answered Yes at one of three moments:
- run: the screen chosen and its run started while the boards answer, then they fall silent for the
  time given;
- change: the boards silent for the time given on the start screen (the classify screen for the DMM
  screen), the screen chosen and Power pressed as soon as it shows, while the screen left is put back
  and the new one set up;
- start: the screen chosen while the boards answer, Start pressed, the boards fall silent at once and
  Power is pressed right behind.
The figures run from Power to the question, and from Yes to the question's close, to the end of the
program's message loop and to the end of its process. Options: --screen, --boards, --silent-for
(default 1), --taps, and
  --at M ...             the moments (default: the three)
To measure as CI runs, give the programs two cores each shared with a busy loop:
  for c in 6 7; do taskset -c $c sh -c 'while :; do :; done' & done
  taskset -c 6,7 bench/silent_screen_times.py VORNE VORNE-BOARDSIM --power-off ...

With --answer-again, a board silent while a screen's board work was given up answers again, --runs
times (default 5) each (--boards smc analog, both by default):
- smc: classify runs (its speaker silenced); the SMC falls silent 0.3 s before the DMM screen is chosen
  by a tap (the run's put-back of the speaker level goes unanswered); it answers again 4 s after the
  tap. From its answering again (the simulator's "done") to its first answer, to its receiving the
  speaker level, to the status line without the SMC's notice and without " - MUTE".
- analog: the analog board falls silent 1 s before the DMM screen is chosen by key (its set-up goes
  unanswered); it answers again 3 s after the Enter. From then to its first answer, to its being sent
  the DMM's input path (frame 36) and that frame's answer, to the status line without its notice.

With --analog-taps, the analog board's controls under a finger while the SMC is silent: the Line Bias
panel open on the classify screen, the SMC silent for each --silent-for (default 1 3 10), the DMM
screen chosen by a tap, and as soon as it shows: the panel's On check box, again, pair 1-2 and pair
4-5 in the pair list. From each finger's lift (a pair: its touch) to the analog board receiving the
frame (24, the line bias; 20, the pair), --runs times (default 1).

usage: silent_screen_times.py VORNE VORNE-BOARDSIM [manual|sequence ...] [--only NAME ...]
       silent_screen_times.py VORNE VORNE-BOARDSIM --next-key [--screen NAME ...] [--boards B ...]
                              [--silent-for S ...] [--key menu|mute|volume-up] [--taps]
       silent_screen_times.py VORNE VORNE-BOARDSIM --answer-again [--boards smc analog] [--runs N]
       silent_screen_times.py VORNE VORNE-BOARDSIM --analog-taps [--silent-for S ...] [--runs N]
       silent_screen_times.py VORNE VORNE-BOARDSIM --power-off [--screen NAME ...] [--boards B ...]
                              [--silent-for S ...] [--at M ...] [--taps]"""

import os
import statistics
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from vorne_e2e import SAFETY_NET_S, BoardSim, Vorne, deadline  # noqa: E402
from vorne_job_by_key import ENTER, ESCAPE, MANUAL_TAB, START, Failure, Session  # noqa: E402
from vorne_menu_by_touch import TABS, Touch, free_port  # noqa: E402
from vorne_power_off_by_key import POWER, POWER_OFF  # noqa: E402
from vorne_silent_screens import SCREENS, manual, silence, start, status_after  # noqa: E402
from board_frames import (ANSWERED, MODE_SELECT, MUTE_SUFFIX, NO_VOLUME_KEYS, SENT, SPEAKER_KEYS,  # noqa: E402
                          VOLUME_SET, frame_after, frames, speaker_key, status_line_after)

SILENT_BEFORE_S = 1.0  # the scenario: the boards have been silent this long when the operator acts
START_SCREEN = "Manual_DMM"  # the program comes up on it: another screen is chosen before it
OTHER_SCREEN = ("Manual_Classify", manual(1))


def program(vorne_path, boardsim, root):
    sim = BoardSim(boardsim)
    vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "5"])
    s = Session(sim, vorne, None)
    s.painted_on_pair_4_5()
    return sim, vorne, s


def enter_time(s, since):
    """The time the simulator pressed the last Enter after sim log line since."""
    times = [t for t, l in s.sim_log.timed()[since:] if "done 'key %d'" % ENTER in l]
    return times[-1] if times else None


def choose(s, name, go):
    """Goes to the screen; the seconds from the Enter to its first status line."""
    mark, since = len(s.log.snapshot()), len(s.sim_log.snapshot())
    go(s)
    shown, _ = status_after(s, name, lambda t: True, 30, mark)
    pressed = enter_time(s, since)
    if shown is None or pressed is None:
        raise Failure("%s did not come up" % name)
    return shown - pressed


def late_bodies(vorne, name):
    """A worker body that outlived its stop's time-out is a fault: it is told on stderr."""
    for line in vorne.log.snapshot():
        if "did not end within" in line:
            print("%s: %s" % (name, line), file=sys.stderr)


def quit_time(vorne_path, boardsim, name, go, runs):
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = program(vorne_path, boardsim, root)
        try:
            if name != START_SCREEN:
                choose(s, name, go)
            running = runs and start(s, name)
            silence(s, True, ("auc", "smc", "pbx"))
            time.sleep(SILENT_BEFORE_S)
            failures = []
            vorne.finish(failures)
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, name)
    lines = vorne.log.timed()
    asked = next((t for t, l in lines if l.startswith("vorne: asked to quit")), None)
    ended = next((t for t, l in lines if l.startswith("vorne: message loop ended")), None)
    return (ended - asked if asked and ended else None), running


def arrive_leave_times(vorne_path, boardsim, name, go, runs):
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = program(vorne_path, boardsim, root)
        try:
            if name == START_SCREEN:
                choose(s, *OTHER_SCREEN)
            silence(s, True)
            time.sleep(SILENT_BEFORE_S)
            arrive = choose(s, name, go)
            silence(s, False)
            if runs:
                start(s, name)
            silence(s, True)
            time.sleep(SILENT_BEFORE_S)
            away = OTHER_SCREEN if name == START_SCREEN else (START_SCREEN, manual(2))
            leave = choose(s, *away)
            vorne.finish([])
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, name)
    return arrive, leave


SILENT = {"analog": ("auc",), "smc": ("smc",), "pbx": ("pbx",), "all": ("auc", "smc", "pbx")}
SYSTEM_POWER = [(0, 10)]  # System > Power, the first of the System menu's ten entries
# The question's Yes: the dialog (200 x 76 dialog units, 300 x 124 pixels) centred on the 800 x 600
# screen, Yes at 30,52 (60 x 16) in it.
YES = (250 + (30 + 60 // 2) * 6 // 4, 238 + (52 + 16 // 2) * 13 // 8)
MENU_OPEN, MENU_CLOSED = "vorne: menu levels 1", "vorne: menu levels 0"


def line_after(s, predicate, since, what):
    """The time of the first program log line from since that predicate takes."""
    end = deadline(30)
    while time.monotonic() < end:
        for t, line in s.log.timed()[since:]:
            if predicate(line):
                return t
        time.sleep(0.005)
    raise Failure("no %s within %d s" % (what, SAFETY_NET_S))


class Keys:
    """The operator's front-panel keys, through the simulator's SMC. Each step: the time it was sent."""

    def __init__(self, s):
        self.s = s

    def key(self, code):
        since = len(self.s.sim_log.snapshot())
        self.s.press(code)
        return next(t for t, l in self.s.sim_log.timed()[since:] if "done 'key %d'" % code in l)

    def choose(self, go):
        since = len(self.s.sim_log.snapshot())
        go(self.s)
        return enter_time(self.s, since)

    def open_menu(self):
        return self.key(MANUAL_TAB)

    def close_menu(self):
        self.key(ESCAPE)

    def power(self):
        return self.key(POWER)

    def yes(self):
        return self.key(ENTER)


class Taps(Keys):
    """The same steps by a finger on the screen served over VNC."""

    def __init__(self, s, touch):
        super().__init__(s)
        self.touch = touch

    def tap(self, where):
        self.touch.screen.tap(*where)
        return time.monotonic()

    def choose(self, go):
        self.s.mark = len(self.s.log.snapshot())
        return self.touch.menu(*go.taps)

    def open_menu(self):
        return self.tap(TABS["Manual"])

    def close_menu(self):
        self.tap(TABS["Options"])  # a tap outside the menu closes it and reaches nothing else

    def power(self):
        self.s.mark = len(self.s.log.snapshot())
        return self.touch.menu("System", SYSTEM_POWER)

    def yes(self):
        return self.tap(YES)


def next_key(s, inputs):
    """The Manual tab's menu opened and closed again: the seconds from the key to the open menu."""
    since = len(s.log.snapshot())
    sent = inputs.open_menu()
    opened = line_after(s, lambda l: l == MENU_OPEN, since, "menu after the next key")
    since = len(s.log.snapshot())
    inputs.close_menu()
    line_after(s, lambda l: l == MENU_CLOSED, since, "menu closing")
    return opened - sent


def arrive_at(s, inputs, name, go, then):
    """The screen chosen: (from the choice to its first status line,) + what then(name) gives."""
    since = len(s.log.snapshot())
    chosen = inputs.choose(go)
    shown, _ = status_after(s, name, lambda t: True, 30, since)
    if shown is None:
        raise Failure("%s did not come up" % name)
    return (shown - chosen,) + then(name)


class ProcessEnd:
    """The time the program's process ended, taken by a thread that waits for it."""

    def __init__(self, proc):
        self.at = None
        self.thread = threading.Thread(target=self._wait, args=(proc,), daemon=True)
        self.thread.start()

    def _wait(self, proc):
        proc.wait()
        self.at = time.monotonic()

    def time(self, what):
        self.thread.join(SAFETY_NET_S)
        if self.at is None:
            raise Failure("no %s within %d s" % (what, SAFETY_NET_S))
        return self.at


def power_off_figures(s, inputs, proc):
    """Power, then Yes: the seconds from Power to the question, and from Yes to the question's close, to
    the end of the program's message loop and to the end of its process."""
    since = len(s.log.snapshot())
    pressed = inputs.power()
    shown = line_after(s, lambda l: l.startswith("vorne: dialog %d shown" % POWER_OFF), since, "power-off question")
    since = len(s.log.snapshot())
    end = ProcessEnd(proc)
    answered = inputs.yes()
    closed = line_after(s, lambda l: l.startswith("vorne: dialog %d ended (1)" % POWER_OFF), since,
                        "Yes to the question")
    loop = line_after(s, lambda l: l.startswith("vorne: message loop ended"), since, "message loop's end")
    ended = end.time("end of the program")
    return shown - pressed, closed - answered, loop - answered, ended - answered


def answer_again(s, boards, name, go, runs):
    """The boards answer; the screen chosen (unless it is shown) and its run started, by key."""
    silence(s, False, boards)
    if go:
        choose(s, name, go)
    if runs:
        start(s, name)


def vnc_program(vorne_path, boardsim, root, port):
    """vorne with its screen served over VNC on port, next to its simulator: (sim, vorne, session)."""
    sim = BoardSim(boardsim)
    vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "-platform",
                                          "vnc:size=800x600:port=%d" % port, "5"])
    return sim, vorne, Session(sim, vorne, None)


def next_key_times(vorne_path, boardsim, screen, boards, silent_s, taps, key):
    """One program through arrive, leave and (for the menu key) Power Off: {moment: (seconds to what
    shows, then the next key's figures)}, and "key" or "tap"."""
    name, go, runs = screen
    away = OTHER_SCREEN if name == START_SCREEN else (START_SCREEN, manual(2))
    port = free_port()
    by_finger = taps or "smc" in boards
    figures = {}
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = vnc_program(vorne_path, boardsim, root, port)
        try:
            s.painted_on_pair_4_5()
            inputs = Taps(s, Touch(s, port)) if by_finger else Keys(s)
            if key == "menu":
                def then(_):
                    return (next_key(s, inputs),)
            else:  # the speaker keys come from the SMC, whatever chooses the screen
                def then(shown):
                    return tuple(speaker_key(s, shown, code, Keys(s).key) for code in SPEAKER_KEYS[key])
            if name == START_SCREEN:
                choose(s, *OTHER_SCREEN)
            silence(s, True, boards)
            time.sleep(silent_s)
            figures["arrive"] = arrive_at(s, inputs, name, go, then)

            answer_again(s, boards, name, None, runs)
            silence(s, True, boards)
            time.sleep(silent_s)
            figures["leave"] = arrive_at(s, inputs, *away, then)

            if key == "menu":
                answer_again(s, boards, name, go, runs)
                silence(s, True, boards)
                time.sleep(silent_s)
                question, _, _, ended = power_off_figures(s, inputs, vorne.proc)
                figures["power off"] = (question, ended)
            vorne.finish([])
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, name)
    return figures, "tap" if by_finger else "key"


def power_off_times(vorne_path, boardsim, screen, boards, silent_s, at, taps):
    """One program, Power Off at one moment with the boards silent for silent_s before it: the figures of
    power_off_figures, and "key" or "tap". At "run": the screen chosen and its run started while the
    boards answer, then they fall silent. At "change": the boards fall silent on the start screen (the
    classify screen for the DMM screen), the screen is chosen and Power goes right behind the choice, while
    the screen left is put back and the new one set up. At "start": the screen chosen while the boards
    answer, Start pressed, the boards fall silent at once and Power goes right behind, while the run
    waits for or begins its set-up."""
    name, go, runs = screen
    port = free_port()
    by_finger = taps or "smc" in boards
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim = BoardSim(boardsim)
        vorne = Vorne(vorne_path, root, sim, ["--select-pair", "4-5", "--trace-ui", "-platform",
                                              "vnc:size=800x600:port=%d" % port, "5"])
        s = Session(sim, vorne, None)
        try:
            s.painted_on_pair_4_5()
            inputs = Taps(s, Touch(s, port)) if by_finger else Keys(s)
            if at == "run":
                answer_again(s, boards, name, go if name != START_SCREEN else None, runs)
                silence(s, True, boards)
                time.sleep(silent_s)
            elif at == "start":
                if name != START_SCREEN:
                    choose(s, name, go)
                if runs:
                    s.press(START)
                silence(s, True, boards)
            else:
                if name == START_SCREEN:
                    choose(s, *OTHER_SCREEN)
                silence(s, True, boards)
                time.sleep(silent_s)
                since = len(s.log.snapshot())
                inputs.choose(go)
                # Power once the screen is shown (a tap on the tab bar before that may miss its menu),
                # while its set-up and the put-back before it are still tried.
                if status_after(s, name, lambda t: True, 30, since)[0] is None:
                    raise Failure("%s did not come up" % name)
            figures = power_off_figures(s, inputs, vorne.proc)
            vorne.finish([])
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, name)
    return figures, "tap" if by_finger else "key"


def power_off_table(vorne_path, boardsim, args):
    screens = {name: (name, go, runs) for group in SCREENS.values() for name, go, runs in group}
    chosen = option(args, "--screen", ["Manual_FDR"])
    boards = option(args, "--boards", ["analog", "smc", "pbx", "all"])
    seconds = [float(v) for v in option(args, "--silent-for", ["1"])]
    moments = option(args, "--at", ["run", "change", "start"])
    taps = "--taps" in args
    print("| Screen | Silent | For | At | Input | Power: question | Yes: question closed | Yes: message loop ended "
          "| Yes: process ended |")
    print("|---|---|---|---|---|---|---|---|---|")
    for name in chosen:
        for board in boards:
            for silent_s in seconds:
                for at in moments:
                    cells = "| %s | %s | %g s | %s |" % (name.replace("_", " "), board, silent_s, at)
                    try:
                        figures, by = power_off_times(vorne_path, boardsim, screens[name], SILENT[board], silent_s,
                                                      at, taps)
                    except Failure as e:
                        print(cells + " %s | | | | |" % e, flush=True)
                        continue
                    print(cells + " %s | %s |" % (by, " | ".join(ms(t) + " ms" for t in figures)), flush=True)
    return 0


def option(args, flag, default):
    """The values after flag up to the next option, commas or spaces between them."""
    if flag not in args:
        return default
    values = []
    for a in args[args.index(flag) + 1:]:
        if a.startswith("--"):
            break
        values += [v for v in a.split(",") if v]
    return values


def spread(values):
    """min / median / max in milliseconds, and how many."""
    if not values:
        return "-"
    return "%s / %s / %s ms (%d)" % (ms(min(values)), ms(statistics.median(values)), ms(max(values)), len(values))


def speaker_cell(press):
    did, shown, received = press
    return "%s: %s, SMC %s ms" % (did, ms(shown) + " ms" if shown is not None else "no change", ms(received))


def next_key_table(vorne_path, boardsim, args):
    screens = {name: (name, go, runs) for group in SCREENS.values() for name, go, runs in group}
    chosen = option(args, "--screen", ["Manual_FDR"])
    boards = option(args, "--boards", ["analog", "smc", "pbx", "all"])
    seconds = [float(v) for v in option(args, "--silent-for", ["1", "3", "10"])]
    key = option(args, "--key", ["menu"])[0]
    taps = "--taps" in args
    if key == "menu":
        print("| Screen | Silent | For | Input | Arrive: shown | Arrive: next key | Leave: shown | Leave: next key "
              "| Power: question | Power Off: Yes to the end |")
        print("|---|---|---|---|---|---|---|---|---|---|")
    else:
        print("| Screen | Silent | For | Choice | Arrive: shown | Arrive: key | Arrive: key again | Leave: shown "
              "| Leave: key | Leave: key again |")
        print("|---|---|---|---|---|---|---|---|---|---|")
    groups = {}  # (silent board, seconds): {figure: [seconds]}
    for name in chosen:
        for board in boards:
            for silent_s in seconds:
                cells = "| %s | %s | %g s |" % (name.replace("_", " "), board, silent_s)
                if key != "menu" and (name in NO_VOLUME_KEYS or "smc" in SILENT[board]):
                    why = "no speaker keys on this screen" if name in NO_VOLUME_KEYS else "the keys come from the SMC"
                    print(cells + " %s | | | | | | |" % why, flush=True)
                    continue
                try:
                    figures, by = next_key_times(vorne_path, boardsim, screens[name], SILENT[board], silent_s, taps,
                                                 key)
                except Failure as e:
                    print(cells + " %s | | | | | | |" % e, flush=True)
                    continue
                if key == "menu":
                    arrive, leave, off = figures["arrive"], figures["leave"], figures["power off"]
                    times = [ms(t) + " ms" for t in arrive + leave + off]
                    print(cells + " %s | %s |" % (by, " | ".join(times)), flush=True)
                    continue
                row = []
                for moment in ("arrive", "leave"):
                    shown, *presses = figures[moment]
                    row += [ms(shown) + " ms"] + [speaker_cell(p) for p in presses]
                    group = groups.setdefault((board, silent_s), {})
                    for did, on_screen, received in presses:
                        if on_screen is not None:
                            group.setdefault("%s to the status line" % did, []).append(on_screen)
                        group.setdefault("%s to the SMC" % did, []).append(received)
                print(cells + " %s | %s |" % (by, " | ".join(row)), flush=True)
    for (board, silent_s), group in groups.items():
        for what, values in sorted(group.items()):
            print("%s silent %g s: %s: %s" % (board, silent_s, what, spread(values)))
    return 0


# --answer-again: a board that was silent when a screen's board work was given up answers again.
SMC_SILENT_BEFORE_S, SMC_BACK_AFTER_S = 0.3, 4.0  # before the tap, and from it
ANALOG_SILENT_BEFORE_S, ANALOG_BACK_AFTER_S = 1.0, 3.0  # before the Enter, and from it
NOTICES = {"smc": "The SMC board does not answer", "auc": "The analog board does not answer"}


def answers_again(s, board, since_sim):
    """The board answers again: the time the simulator took it (its "done"), and of the board's first
    answer after, both as read."""
    since = len(s.sim_log.snapshot())
    silence(s, False, (board,))
    back = next(t for t, l in s.sim_log.timed()[since:] if "done 'silent %s off'" % board in l)
    heard, _ = frame_after(s, since, board.upper(), None, ANSWERED, lambda d: True, "answer after the silence")
    return back, heard


def smc_answers_again(vorne_path, boardsim):
    """Classify running with its speaker silenced; the SMC silent 0.3 s before the DMM screen is chosen by
    a tap, and answering again 4 s after it. Seconds from its answering again to: its first answer, its
    receiving the speaker's level, the status line without its notice and without " - MUTE"; and the
    level frames it was sent while silent."""
    name, go = OTHER_SCREEN
    port = free_port()
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = vnc_program(vorne_path, boardsim, root, port)
        try:
            s.painted_on_pair_4_5()
            taps = Taps(s, Touch(s, port))
            choose(s, name, go)
            since = len(s.log.snapshot())
            start(s, name)
            status_line_after(s, name, lambda t: MUTE_SUFFIX in t, since, "speaker silenced by the run")
            silence(s, True, ("smc",))
            silent_from = len(s.sim_log.snapshot())
            time.sleep(SMC_SILENT_BEFORE_S)
            since = len(s.log.snapshot())
            tapped = taps.choose(manual(2))
            status_line_after(s, START_SCREEN, lambda t: True, since, "DMM screen")
            time.sleep(max(0.0, tapped + SMC_BACK_AFTER_S - time.monotonic()))
            since, since_sim = len(s.log.snapshot()), len(s.sim_log.snapshot())
            tried = len(frames(s, silent_from, "SMC", (VOLUME_SET,), SENT))
            back, heard = answers_again(s, "smc", since_sim)
            level, _ = frame_after(s, since_sim, "SMC", (VOLUME_SET,), SENT, lambda d: d[:1] != [0],
                                   "speaker level after the SMC answered again")
            told = status_line_after(s, START_SCREEN, lambda t: not t.startswith(NOTICES["smc"]), since,
                                     "status line without the SMC's notice")
            unmuted = status_line_after(s, START_SCREEN, lambda t: MUTE_SUFFIX not in t, since,
                                        "status line without the mute")
            vorne.finish([])
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, START_SCREEN)
    return [heard - back, level - back, told - back, unmuted - back], tried


def analog_answers_again(vorne_path, boardsim):
    """The DMM screen chosen with the analog board silent for 1 s, the board answering again 3 s after the
    Enter. Seconds from its answering again to: its first answer, its being sent the DMM's input path
    (the mode select), that frame's answer, the status line without the board's notice; and the mode
    selects it was sent while silent."""
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = program(vorne_path, boardsim, root)
        try:
            choose(s, *OTHER_SCREEN)
            silence(s, True)
            silent_from = len(s.sim_log.snapshot())
            time.sleep(ANALOG_SILENT_BEFORE_S)
            since, since_sim = len(s.log.snapshot()), len(s.sim_log.snapshot())
            manual(2)(s)
            entered = enter_time(s, since_sim)
            status_line_after(s, START_SCREEN, lambda t: True, since, "DMM screen")
            time.sleep(max(0.0, entered + ANALOG_BACK_AFTER_S - time.monotonic()))
            since, since_sim = len(s.log.snapshot()), len(s.sim_log.snapshot())
            tried = len(frames(s, silent_from, "AUC", (MODE_SELECT,), SENT))
            back, heard = answers_again(s, "auc", since_sim)
            path, _ = frame_after(s, since_sim, "AUC", (MODE_SELECT,), SENT, lambda d: True,
                                  "input path after the board answered again")
            confirmed, _ = frame_after(s, since_sim, "AUC", (MODE_SELECT,), ANSWERED, lambda d: True,
                                       "input path confirmed")
            told = status_line_after(s, START_SCREEN, lambda t: not t.startswith(NOTICES["auc"]), since,
                                     "status line without the analog board's notice")
            vorne.finish([])
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, START_SCREEN)
    return [heard - back, path - back, confirmed - back, told - back], tried


# --analog-taps: the analog board's controls under a finger while the SMC is silent. The Line Bias
# panel (Config > Line bias) in the side pane, its On check box; the manual screens' pair list along the
# left edge, a row of 18 pixels a pair from 1-2 (1-2 to 1-8, 2-3 to 2-8, ...: 4-5 the nineteenth). The
# check box turns as the finger lifts, a pair is picked as it touches: each is timed from that.
LINE_BIAS = ("Config", [(1, 3)])
LINE_BIAS_ON = (675, 105)
PAIR_ROWS = {(1, 2): (20, 62), (4, 5): (20, 62 + 18 * 18)}
LINE_BIAS_SET, PAIR_SELECT = 0x18, 0x14
ANALOG_TAPS = (("bias on", LINE_BIAS_ON, False, LINE_BIAS_SET, lambda d: d[:1] == [1]),
               ("bias off", LINE_BIAS_ON, False, LINE_BIAS_SET, lambda d: d[:1] == [0]),
               ("pair 1-2", PAIR_ROWS[(1, 2)], True, PAIR_SELECT, lambda d: d[:2] == [1, 2]),
               ("pair 4-5", PAIR_ROWS[(4, 5)], True, PAIR_SELECT, lambda d: d[:2] == [4, 5]))


def analog_taps_times(vorne_path, boardsim, silent_s):
    """The Line Bias panel open on the classify screen; the SMC silent for silent_s before the DMM screen
    is chosen by a tap; as soon as it shows, On, On again, pair 1-2 and pair 4-5 tapped, each once the
    last reached the analog board. Seconds from the choice to the screen's first status line, then
    from each finger's lift (or touch) to the analog board receiving its frame."""
    port = free_port()
    with tempfile.TemporaryDirectory(prefix="vorne-bench-") as root:
        sim, vorne, s = vnc_program(vorne_path, boardsim, root, port)
        try:
            s.painted_on_pair_4_5()
            taps = Taps(s, Touch(s, port))
            choose(s, *OTHER_SCREEN)
            since = len(s.log.snapshot())
            taps.touch.menu(*LINE_BIAS)
            line_after(s, lambda l: l == MENU_CLOSED, since, "Config menu closing")
            silence(s, True, ("smc",))
            time.sleep(silent_s)
            figures = arrive_at(s, taps, START_SCREEN, manual(2), lambda _: ())
            for what, where, on_touch, code, asked in ANALOG_TAPS:
                since_sim = len(s.sim_log.snapshot())
                touched = time.monotonic()
                lifted = taps.tap(where)
                received, _ = frame_after(s, since_sim, "AUC", (code,), SENT, asked, what + " on the analog board")
                figures += (received - (touched if on_touch else lifted),)
            vorne.finish([])
        finally:
            if vorne.proc.poll() is None:  # a step gave up: the program still goes
                vorne.finish([])
            sim.stop()
    late_bodies(vorne, START_SCREEN)
    return figures


def analog_taps_table(vorne_path, boardsim, args):
    seconds = [float(v) for v in option(args, "--silent-for", ["1", "3", "10"])]
    runs = int(option(args, "--runs", ["1"])[0])
    print("| SMC silent for | Run | DMM shown | " + " | ".join(w.capitalize() for w, *_ in ANALOG_TAPS) + " |")
    print("|---" * (3 + len(ANALOG_TAPS)) + "|")
    taken = []
    for silent_s in seconds:
        for run in range(1, runs + 1):
            try:
                figures = analog_taps_times(vorne_path, boardsim, silent_s)
            except Failure as e:
                print("| %g s | %d | %s |" % (silent_s, run, e), flush=True)
                continue
            taken += figures[1:]
            print("| %g s | %d | %s |" % (silent_s, run, " | ".join(ms(t) + " ms" for t in figures)), flush=True)
    print("tap to the analog board: %s" % spread(taken))
    return 0


def answer_again_table(vorne_path, boardsim, args):
    runs = int(option(args, "--runs", ["5"])[0])
    cases = {
        "smc": (smc_answers_again, "| Run | First answer | Speaker level received | Notice gone | Mute gone "
                "| Level frames while silent |"),
        "analog": (analog_answers_again, "| Run | First answer | Input path sent | Input path answered "
                   "| Notice gone | Mode selects while silent |"),
    }
    for board in option(args, "--boards", ["smc", "analog"]):
        measure, header = cases[board]
        print("\n%s silent, then answering again (ms from its answering again)\n" % board)
        print(header)
        print("|---" * (header.count("|") - 1) + "|")
        columns = []
        for run in range(1, runs + 1):
            try:
                figures, tried = measure(vorne_path, boardsim)
            except Failure as e:
                print("| %d | %s |" % (run, e), flush=True)
                continue
            columns.append(figures)
            print("| %d | %s | %d |" % (run, " | ".join(ms(t) for t in figures), tried), flush=True)
        for i, title in enumerate(header.strip("| ").split(" | ")[1:-1]):
            print("%s: %s" % (title, spread([c[i] for c in columns])))
    return 0


def ms(seconds):
    return "%d" % round(seconds * 1000) if seconds is not None else "-"


def main():
    args = sys.argv[1:]
    vorne_path, boardsim = args[0], args[1]
    if "--next-key" in args:
        return next_key_table(vorne_path, boardsim, args)
    if "--answer-again" in args:
        return answer_again_table(vorne_path, boardsim, args)
    if "--analog-taps" in args:
        return analog_taps_table(vorne_path, boardsim, args)
    if "--power-off" in args:
        return power_off_table(vorne_path, boardsim, args)
    only = args[args.index("--only") + 1:] if "--only" in args else []
    groups = [a for a in args[2:args.index("--only") if "--only" in args else len(args)]] or ["manual", "sequence"]
    print("| Screen | Quit 1 s after all three fell silent during a run (ms) | Arrive with the analog board silent (ms) "
          "| Leave 1 s after it fell silent during a run (ms) |")
    print("|---|---|---|---|")
    for group in groups:
        for name, go, runs in SCREENS[group]:
            if only and name not in only:
                continue
            try:
                quit_s, running = quit_time(vorne_path, boardsim, name, go, runs)
                arrive, leave = arrive_leave_times(vorne_path, boardsim, name, go, runs)
            except Failure as e:
                print("| %s | %s | | |" % (name, e))
                continue
            print("| %s | %s%s | %s | %s |" % (name, ms(quit_s), "" if running else " (idle)", ms(arrive), ms(leave)),
                  flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
