#pragma once

#include "key_repeater.h"
#include "key_sink.h"
#include "pad_keys.h"

#include <QWidget>

#include <map>
#include <memory>

class PadButton;
class RepeatClock;

// The TV's remote as a pad of keys, laid out as on the remote. Each key is
// an accessible push button; it sends its code through the sink at the
// press and, for the volume, channel and arrow keys, again while held.
// While a key of the pad has the focus, the PC's keyboard presses its keys
// too: digits, arrows, Return, Escape, Page Up/Down, the volume and media
// keys, and the window's own F5 to F10 and Ctrl+Shift+P (pad_shortcuts.h).
class RemotePad final : public QWidget {
    Q_OBJECT
public:
    explicit RemotePad(KeySink &sink, QWidget *parent = nullptr);
    // Repeats timed by `clock` instead of the real one.
    RemotePad(KeySink &sink, std::unique_ptr<RepeatClock> clock, QWidget *parent = nullptr);
    ~RemotePad() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void createKeys();
    void press(PadKey key);
    void release(PadKey key);
    void releaseAll();
    bool keyEvent(QEvent *event);
    PadButton *buttonFor(PadKey key) const;

    KeyRepeater m_repeater;
    bool m_playing = false;
    std::map<int, PadKey> m_keysDown; // Qt keys held on the PC's keyboard
};
