// Prints where each on-screen key lies, as the keyboard lays itself out with
// the caption font built into the program: one line per placed key,
//   <ordinal> <left> <top> <right> <bottom> <caption>
// (right and bottom exclusive, keyboard coordinates, caption as drawn with
// shift off). The end-to-end tests click keys by these rectangles.
#include "keyboard_captions.h"
#include "virtual_keyboard.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    VirtualKeyboard keyboard;
    keyboard.resize(845, 305);
    keyboard.grab(); // composes the keyboard, which places the keys
    for (std::size_t i = 1; i < ButtonCount; ++i) {
        const auto button = static_cast<KeyboardButton>(i);
        const KeyRect r = keyboard.buttonRect(button);
        if (r == KeyRect {})
            continue;
        const std::string_view caption = NormalCaptions[i];
        std::printf("%zu %d %d %d %d %.*s\n", i, r.left, r.top, r.right, r.bottom,
            static_cast<int>(caption.size()), caption.data());
    }
    return 0;
}
