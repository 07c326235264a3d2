// Turns the typing box's Qt events into the window's three key handlers:
// key-down, the character (which may be refused before the box sees it) and
// key-up. Characters are compared in Unicode normalisation form C; the
// accepted ones are appended to the box.
//
// X11 delivers a held key's repeats as release + press pairs with the same
// timestamp and scan code, and marks only some of them as auto-repeat. So a
// release is held back briefly: if the matching press follows, it was a
// repeat and no key-up happens; otherwise the key-up is delivered.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <optional>

class QKeyEvent;
class QInputMethodEvent;

namespace tastoro {

class TForm1;
class TypingBox;

class Edit2KeyFilter : public QObject {
    Q_OBJECT
public:
    Edit2KeyFilter(TForm1& form, TypingBox& box);

    // How long a release waits for the press that would make it a repeat.
    static constexpr int repeatWindowMs = 25;

    // Delivers a held-back key-up at once, if one is waiting.
    void flushPendingRelease();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    void keyRelease(QKeyEvent* event);
    bool inputMethod(QInputMethodEvent* event);
    // Runs each character through the form; returns the accepted ones.
    QString filterCharacters(const QString& text, std::optional<std::uint32_t> eventTime);

    struct Release {
        quint64 timestamp = 0;
        quint32 scanCode = 0;
    };

    TForm1& form_;
    TypingBox& box_;
    QTimer releaseTimer_;
    bool releasePending_ = false;
    Release pending_;
};

}  // namespace tastoro
