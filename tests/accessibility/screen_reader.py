#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""What a screen reader receives from the main window, read on the
accessibility bus as Orca reads it (AT-SPI, through libatspi).

Starts the program given as argument, finds its window, checks that the empty
figures are named by their captions and that the entries' texts are read
whole and answer at once at their end, gives the focus to "Calculer" and
presses it, then checks the events that follow: the result comes as a
notification of the window that shows, read as Orca 43 reads it, while the
focus stays on the button. Then opens the About window, whose text is told,
and presses its address, a link. Prints every event it received.
Run inside atspi_session.sh."""

import os
import subprocess
import shutil
import sys
import tempfile
import time
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

# libatspi 2.46 names the action functions deprecated beside their new names,
# which it does not bind yet.
warnings.filterwarnings("ignore", category=DeprecationWarning)

CAPTIONS = [
    "Taux Effectif Global en % l'an",
    "Nb d'Itérations du calcul",
    "Vérification de la Mensualité",
    "Total des Frais (Intérêts + Assurance + Frais dossier + ...)",
    "% du capital emprunté",
    "La mensualité doit être supérieure à",
    "ou le nombre de mensualités doit être supérieur à",
]
FIGURES = ["2,8783", "92", "480,00", "7600,00", "15,2000"]
# The percentage stands between its captions: "Soit :" 15,2000 "% du capital emprunté".
TOLD = "\n".join([f"{caption} : {figure}" for caption, figure in zip(CAPTIONS[:4], FIGURES)]
                 + [f"Soit {FIGURES[4]} {CAPTIONS[4]}"])

# The entries' names and start texts.
ENTRIES = {"Capital emprunté": "50000", "Montant de la mensualité": "480", "Durée de l'emprunt": "120"}

EVENTS = [
    "object:state-changed:showing",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:state-changed:focused",
    "object:announcement",
]


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def wait(condition, seconds):
    """Runs the main loop until the condition holds; its last value."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        value = condition()
        if value or time.monotonic() > end:
            return value
        time.sleep(0.02)


def descendants(node):
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child
            yield from descendants(child)


def application(name):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == name:
            return app
    return None


def check_entry(entry, expected):
    """Reads the entry as Orca 43 reads a line: its text, its runs of text
    attributes, which Orca builds the spoken line from, and the word and
    sentence at each offset, the end included, where Ctrl+Right leaves the
    caret. Each answer must come at once: a program that loops answers none."""
    name = entry.get_name()
    length = entry.get_character_count()
    if entry.get_text(0, -1) != expected or length != len(expected):
        fail(f"the entry « {name} » reads « {entry.get_text(0, -1)} » ({length} characters), not « {expected} »")
    runs = []
    offset = 0
    while offset < length:
        _, start, end = entry.get_attribute_run(offset, False)
        if not start <= offset < end <= length:
            fail(f"the entry « {name} » has the text-attribute run {start}-{end} at offset {offset}")
        runs.append(entry.get_text(start, end))
        offset = end
    if "".join(runs) != expected:
        fail(f"the entry « {name} » is heard as « {''.join(runs)} » from its runs, not « {expected} »")
    # A text of one word is one word and one sentence at each offset; any
    # text has none at its end.
    offsets = range(length + 1) if " " not in expected else [length]
    slowest = 0
    for offset in offsets:
        for boundary in (Atspi.TextBoundaryType.WORD_START, Atspi.TextBoundaryType.WORD_END,
                         Atspi.TextBoundaryType.SENTENCE_START, Atspi.TextBoundaryType.SENTENCE_END):
            began = time.monotonic()
            try:
                item = entry.get_text_at_offset(offset, boundary)
            except GLib.Error as error:
                fail(f"the entry « {name} » gives no {boundary.value_nick} at {offset}: {error}")
            seconds = time.monotonic() - began
            slowest = max(slowest, seconds)
            if seconds > 1:
                fail(f"the entry « {name} » takes {seconds:.1f} s to give its {boundary.value_nick} at {offset}")
            expected_item = (expected, 0, length) if offset < length else ("", length, length)
            if (item.content, item.start_offset, item.end_offset) != expected_item:
                fail(f"the entry « {name} » gives « {item.content} » {item.start_offset}-{item.end_offset} "
                     f"as its {boundary.value_nick} at {offset}, not {expected_item}")
    print(f"  « {name} »: « {''.join(runs)} » in {len(runs)} run(s); words and sentences, the end's "
          f"included, answered in {1000 * slowest:.1f} ms at most")


def press(node):
    node.do_action(next(i for i in range(node.get_n_actions()) if node.get_action_name(i) == "Press"))


def check_about(app, nodes, received):
    """Opens the About window: its text is told once it shows, its labels in
    order, and its address is a link whose press action opens it."""
    received.clear()
    press(next(n for n in nodes if n.get_role_name() == "push button" and n.get_name() == "A Propos"))
    about = wait(lambda: next((w for w in descendants(app) if w.get_name() == "A Propos de Morvanel"), None), 10)
    if about is None:
        fail("no window « A Propos de Morvanel »")
    texts = [n.get_name() for n in descendants(about) if n.get_role_name() in ("label", "link")]
    told = "\n".join(texts)
    if not texts or texts[1:3] != ["version 1.0", "conçu en avril 1997"]:
        fail(f"the About window's texts read {texts}")
    event = wait(lambda: next((e for e in received if e[0] == EVENTS[0] and e[1].startswith("notification")
                               and e[2] == told), None), 10)
    print("On opening « A Propos », the screen reader is told:\n  " + told.replace("\n", "\n  "))
    if event is None:
        fail("the About window's text is not told: " + repr([e[:3] for e in received]))

    links = [n for n in descendants(about) if n.get_role_name() == "link"]
    if len(links) != 1 or links[0].get_name() != texts[-1]:
        fail(f"the address is not one link: {[n.get_name() for n in links]}")
    press(links[0])
    message = wait(lambda: next((n for n in descendants(app)
                                 if (n.get_name() or "").startswith("Aucun programme de messagerie")), None), 10)
    if message is None:
        fail("the link's press action does not open it")
    print(f"The link « {links[0].get_name()} », pressed: « {message.get_name().splitlines()[0]} »")


def main():
    received = []

    # Qt's bridge sends the object with a change, not the new text: a screen
    # reader reads the text from the object, as done here on arrival.
    def heard(event):
        try:
            source = f"{event.source.get_role_name()} « {event.source.get_name()} »"
            if event.type.endswith("accessible-description"):
                data = event.source.get_description()
            elif event.type.endswith("accessible-name") or event.type.endswith("showing"):
                data = event.source.get_name()
            else:
                data = event.any_data if isinstance(event.any_data, str) else event.detail1
        except GLib.Error as error:
            source, data = "?", str(error)
        received.append((event.type, source, data, event.source))

    listener = Atspi.EventListener.new(heard)
    for kind in EVENTS:
        listener.register(kind)

    # Figures written with the decimal comma of a French locale.
    environment = {k: v for k, v in os.environ.items() if k not in ("LANG", "LANGUAGE") and not k.startswith("LC_")}
    environment["LC_ALL"] = "fr_FR.UTF-8"
    # A desktop of its own, without a mail program: the address, opened,
    # gives the address to copy in a message box.
    desktop = tempfile.mkdtemp()
    for folder in ("XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS"):
        environment[folder] = desktop
    program = subprocess.Popen([sys.argv[1]], env=environment)
    try:
        app = wait(lambda: application("morvanel"), 20)
        if app is None:
            fail("the program does not show on the accessibility bus")
        frame = wait(lambda: next((w for w in descendants(app) if w.get_name() == "Morvanel"), None), 10)
        if frame is None:
            fail("no window « Morvanel »")
        wait(lambda: False, 0.5)  # the window settles

        nodes = list(descendants(frame))
        figures = {n.get_description(): n for n in nodes if n.get_role_name() == "label" and n.get_description()}
        for caption in CAPTIONS:
            figure = figures.get(caption)
            if figure is None:
                fail(f"no figure described « {caption} »")
            if figure.get_name() != caption:
                fail(f"the empty figure « {caption} » is named « {figure.get_name()} »")
        print("Empty figures, name and description:")
        for caption in CAPTIONS:
            print(f"  « {figures[caption].get_name()} » / « {figures[caption].get_description()} »")

        print("Entries, as read:")
        for name, text in ENTRIES.items():
            entry = next((n for n in nodes if n.get_role_name() == "text" and n.get_name() == name), None)
            if entry is None:
                fail(f"no entry « {name} »")
            check_entry(entry, text)
            if text == "50000":
                # Typed as an offer writes it, the amount stays whole.
                entry.set_text_contents("200 000")
                check_entry(entry, "200 000")
                entry.set_text_contents(text)

        button = next((n for n in nodes if n.get_role_name() == "push button" and n.get_name() == "Calculer"), None)
        if button is None:
            fail("no button « Calculer »")
        # The X focus, as a window manager gives it to a new window; then the
        # button's, as a screen reader gives it.
        subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Morvanel$", "windowfocus", "--sync"],
            check=True, timeout=20)
        button.grab_focus()
        if not wait(lambda: button.get_state_set().contains(Atspi.StateType.FOCUSED), 5):
            fail("« Calculer » does not take the focus")
        received.clear()
        press = next(i for i in range(button.get_n_actions()) if button.get_action_name(i) == "Press")
        button.do_action(press)

        # What Orca 43 speaks: a notification that shows, read by its name.
        def told():
            return next((e for e in received if e[0] == EVENTS[0] and e[1].startswith("notification") and e[2] == TOLD),
                        None)

        event = wait(told, 10)
        wait(lambda: False, 0.5)  # what follows it
        print("After « Calculer », the screen reader receives:")
        for kind, source, data, _ in received:
            print(f"  {kind} from {source}: " + repr(data).replace("\\n", "\n    "))
        if event is None:
            fail("the result is not told")
        if not button.get_state_set().contains(Atspi.StateType.FOCUSED):
            fail("« Calculer » lost the focus")
        if any(kind == "object:state-changed:focused" and data for kind, _, data, _ in received):
            fail("the focus moved")
        for caption, figure in zip(CAPTIONS, FIGURES):
            if figures[caption].get_name() != figure:
                fail(f"« {caption} » is named « {figures[caption].get_name()} », not « {figure} »")
        check_about(app, nodes, received)
        print("OK")
    finally:
        program.terminate()
        program.wait(10)
        shutil.rmtree(desktop)


if __name__ == "__main__":
    main()
