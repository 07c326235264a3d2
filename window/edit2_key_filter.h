// Turns the typing box's Qt events into three signals: key-down, each
// character (which a receiver may refuse before the box sees it) and key-up.
// Characters are compared in Unicode normalisation form C; the accepted ones
// are appended to the box.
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

class TypingBox;

class Edit2KeyFilter : public QObject {
    Q_OBJECT
public:
    // Watches `box`, and goes with it.
    explicit Edit2KeyFilter(TypingBox& box);

    // How long a release waits for the press that would make it a repeat.
    static constexpr int repeatWindowMs = 25;

    // Delivers a held-back key-up at once, if one is waiting.
    void flushPendingRelease();

signals:
    void keyDown();
    // A character about to enter the box, with the time stamp of the key
    // event that produced it, if the event has one, and its physical key
    // (0 for an input-method commit). A receiver refuses it by setting `key`
    // to 0; connections must be direct.
    void character(char32_t& key, std::optional<std::uint32_t> eventTime, std::uint32_t physicalKey);
    // A key came up (not a repeat of a held key).
    void keyUp(std::uint32_t physicalKey, std::optional<std::uint32_t> eventTime);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPress(QKeyEvent* event);
    void keyRelease(QKeyEvent* event);
    bool inputMethod(QInputMethodEvent* event);
    // Offers each character to the receivers; returns the accepted ones.
    QString filterCharacters(const QString& text, std::optional<std::uint32_t> eventTime, std::uint32_t physicalKey);

    struct Release {
        quint64 timestamp = 0;
        quint32 scanCode = 0;
    };

    TypingBox& box_;
    QTimer releaseTimer_;
    bool releasePending_ = false;
    Release pending_;
};

}  // namespace tastoro
