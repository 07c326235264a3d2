// Turns the typing box's Qt events into the three calls key-down, character
// and key-up. Key-down and key-up are signals; each character is a question
// with an answer, put to the check the owner gives, which may refuse it
// before the box sees it. Characters are compared in Unicode normalisation
// form C; the accepted ones are appended to the box.
//
// X11 delivers a held key's repeats as release + press pairs with the same
// timestamp and scan code, and marks only some of them as auto-repeat. So a
// release is held back briefly: if the matching press follows, it was a
// repeat and no key-up happens; otherwise the key-up is delivered.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;
class QInputMethodEvent;

namespace tastoro {

class TypingBox;

class Edit2KeyFilter : public QObject {
    Q_OBJECT
public:
    // Whether a character may enter the box, given the time stamp of the key
    // event that produced it, if the event has one, and its physical key (0
    // for an input-method commit).
    using CharacterCheck
        = std::function<bool(char32_t character, std::optional<std::uint32_t> eventTime, std::uint32_t physicalKey)>;

    // Watches `box`, and goes with it.
    Edit2KeyFilter(TypingBox& box, CharacterCheck check);

    // How long a release waits for the press that would make it a repeat.
    static constexpr int repeatWindowMs = 25;

    // Delivers a held-back key-up at once, if one is waiting.
    void flushPendingRelease();

signals:
    // A key went down, before its character (if any) is checked.
    void keyDown();
    // A key came up (not a repeat of a held key).
    void keyUp(std::uint32_t physicalKey, std::optional<std::uint32_t> eventTime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    void keyRelease(QKeyEvent* event);
    bool inputMethod(QInputMethodEvent* event);
    // Puts each character to the check; returns the accepted ones.
    QString filterCharacters(const QString& text, std::optional<std::uint32_t> eventTime, std::uint32_t physicalKey);

    struct Release {
        quint64 timestamp = 0;
        quint32 scanCode = 0;
    };

    TypingBox& box_;
    CharacterCheck check_;
    QTimer releaseTimer_;
    bool releasePending_ = false;
    Release pending_;
};

}  // namespace tastoro
