// A main window with a hand-driven clock, scripted draws and a recording
// link opener, plus helpers that type into it with real key events.
#pragma once

#include "Unit1.h"
#include "edit2_key_filter.h"
#include "scripted_draws.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace tastoro::testing {

using testing_support::ScriptedDraws;

struct FormHarness {
    ClockMs now = 1'000'000;
    std::uint64_t wallMs = 1'765'000'000'000;
    ScriptedDraws* draws = nullptr;
    std::vector<QUrl> openedUrls;
    std::unique_ptr<TForm1> form;

    // `adjust` changes the services further before the window is made.
    explicit FormHarness(std::shared_ptr<TrialHistory> history = nullptr,
                         const std::function<void(FormServices&)>& adjust = {})
    {
        FormServices services;
        services.clock = [this] { return now; };
        services.seedClock = [this] { return wallMs; };
        auto scripted = std::make_unique<ScriptedDraws>();
        scripted->fallback = 7;  // the letter 'й' of the pool
        draws = scripted.get();
        services.draws = std::move(scripted);
        services.openUrl = [this](const QUrl& url) {
            openedUrls.push_back(url);
            return false;  // as on a desktop without a browser
        };
        services.history = std::move(history);
        if (adjust)
            adjust(services);
        form = std::make_unique<TForm1>(std::move(services));
        form->show();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
    }

    template <typename T = QWidget>
    T* child(const char* name) const
    {
        return form->findChild<T*>(QString::fromLatin1(name));
    }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QString label(const char* name) const { return child<QLabel>(name)->text(); }
    // A stamped release is held back while it may still turn out to be a
    // key's repeat; this delivers it now instead of waiting out the window.
    void flushRelease() const { form->Edit2->findChild<Edit2KeyFilter*>()->flushPendingRelease(); }

    // One keystroke in the typing box: press, then release.
    void stroke(const QString& character, Qt::Key key = Qt::Key_unknown, Qt::KeyboardModifiers mods = {})
    {
        QWidget* box = edit("Edit2");
        if (key == Qt::Key_unknown)
            key = keyFor(character);
        QTest::sendKeyEvent(QTest::Press, box, key, character, mods);
        QTest::sendKeyEvent(QTest::Release, box, key, character, mods);
    }

    // Types `text` with `stepMs` milliseconds between keystrokes.
    void type(const QString& text, ClockMs stepMs = 100)
    {
        for (char32_t c : text.toUcs4()) {
            stroke(QString::fromUcs4(&c, 1));
            now += stepMs;
        }
    }

    // Types a line with the given intervals (milliseconds) between its characters.
    void typeWithIntervals(const QString& line, const std::vector<ClockMs>& intervals)
    {
        const QList<uint> chars = line.toUcs4();
        for (qsizetype i = 0; i < chars.size(); ++i) {
            if (i > 0)
                now += intervals.at(static_cast<std::size_t>(i - 1));
            const char32_t c = chars[i];
            stroke(QString::fromUcs4(&c, 1));
        }
    }

    void startTrialOn(const QString& line)
    {
        edit("Edit1")->setText(line);
        edit("Edit2")->setFocus();
    }

    static Qt::Key keyFor(const QString& character)
    {
        const QString upper = character.toUpper();
        if (upper.size() == 1)
            return Qt::Key(upper.at(0).unicode());
        return Qt::Key_unknown;
    }
};

}  // namespace tastoro::testing
