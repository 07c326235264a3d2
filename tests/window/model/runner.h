// Replays events on a real TForm1 and on the reference model side by side,
// and says after each event what differs between the two.
//
// The held-back key release of the typing box's key filter is delivered by
// explicit expire events (and, rarely, by really waiting for its timer);
// events are otherwise processed only while no release is held back, so a
// stream replays exactly.
#pragma once

#include "event.h"
#include "model.h"

#include <QString>

#include <array>
#include <memory>
#include <optional>
#include <string>

class QLabel;
class QLineEdit;
class QWidget;

namespace tastoro {
class TForm1;
class Edit2KeyFilter;
}  // namespace tastoro

namespace window_model {

class Run {
public:
    Run();
    ~Run();

    bool ready() const { return ready_ && filter_ != nullptr; }
    const Model& model() const { return model_; }

    // Applies one event to the window and the model; returns what differs.
    std::optional<std::string> apply(const Event& e);

private:
    std::optional<std::string> applyUnguarded(const Event& e);

    QLineEdit* box() const;

    // The one place that waits in real time: long enough for the filter's
    // timer to be due, with a last round of events after it.
    static void waitForReleaseTimer();
    QWidget* widget(Target t) const;

    static bool producesCharacter(const Event& e);

    // Runs each character of the text, in normal form C, through the model.
    void filterCharacters(const std::u32string& text, quint64 stamp);
    void sendKey(const Event& e);
    std::optional<std::string> press(const Event& e);
    std::optional<std::string> release(const Event& e);
    std::optional<std::string> commit(const Event& e);
    std::optional<std::string> click(const Event& e);
    std::optional<std::string> focus(const Event& e);
    static bool selectedWhole(const QLineEdit* edit);
    std::string focusName() const;

    // The error box of a failed completion is closed at once. Showing it
    // takes the activation from the window, so a held-back release is
    // delivered, and the typing box selects its text when the window is
    // active again.
    std::optional<std::string> handleErrorBox();
    std::optional<std::string> compare() const;
    tastoro::ClockMs now_ = 5'000'000;
    std::uint64_t wallMs_ = 0;
    int urlsOpened_ = 0;
    std::unique_ptr<tastoro::TForm1> form_;
    tastoro::Edit2KeyFilter* filter_ = nullptr;
    std::array<QLabel*, 6> englishLabels_{};
    std::array<QLabel*, 6> russianLabels_{};
    bool ready_ = false;
    Model model_;
    int sinceEventsProcessed_ = 0;
};

}  // namespace window_model
