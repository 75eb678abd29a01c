"""Where things are in the program's windows, as (x, y, w, h) in a window's
client area: its layout is fixed, so clicks can aim at these. The on-screen
keys come from the keyboard-layout tool, which lays the keyboard out as the
program does."""

import os
import subprocess

from waits import COMMAND_SECONDS

# The main window's top row: picture buttons A to D, the text field and the
# buttons right of it.
RED, GREEN, YELLOW, BLUE = (0, 8, 60, 35), (64, 8, 60, 35), (128, 8, 60, 35), (192, 8, 60, 35)
PANEL_GAP = (256, 8, 28, 30)  # between the blue key and the text field
TEXT_FIELD = (288, 8, 233, 34)
SENDER = (520, 4, 73, 43)
HDMI, SOURCE, POWER = (632, 8, 73, 40), (704, 8, 73, 40), (776, 8, 73, 40)
STATUS_BAR = (0, 260, 860, 23)
KEYBOARD_AT = (8, 48)  # the on-screen keyboard's panel

# The options dialog.
CANCEL_BUTTON = (56, 272, 97, 25)
OK_BUTTON = (176, 272, 89, 25)
FIND_TV_BUTTON = (249, 39, 64, 23)  # right of "TV RemoteHost :"
TV_HOST_FIELD = (120, 40, 121, 21)


def key_rectangles():
    """Caption (blanks stripped) -> (x, y, w, h) in the main window."""
    layout = subprocess.run([os.environ["TQ_KEYBOARD_LAYOUT"]], capture_output=True, text=True,
                            timeout=COMMAND_SECONDS, check=True).stdout
    keys = {}
    for line in layout.splitlines():
        _, left, top, right, bottom, caption = line.split(" ", 5)
        left, top, right, bottom = int(left), int(top), int(right), int(bottom)
        keys[caption.strip()] = (KEYBOARD_AT[0] + left, KEYBOARD_AT[1] + top,
                                 right - left, bottom - top)
    return keys


class OnScreenKeys:
    """Mixin for test cases that press on-screen keys in self.window on
    self.desktop; the layout tool runs once per class."""

    keys = None

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.keys = key_rectangles()

    def press(self, *captions):
        for caption in captions:
            self.desktop.click(self.window, self.keys[caption])
