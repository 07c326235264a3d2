// The small dialog of the keyboard profiles, from "Профиль клавиатуры…"
// (Ctrl+P): the profiles with their counts of trials, to choose one, add,
// rename or delete. Deleting asks, and offers to move the profile's trials
// to another profile instead of deleting them. The history answers beside
// the window; until the list comes the buttons wait.
#pragma once

#include "trial_history.h"

#include <QDialog>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace tastoro {

class ProfileDialog : public QDialog {
    Q_OBJECT
public:
    ProfileDialog(TrialHistory& history, std::int64_t current, QWidget* parent = nullptr);

    // What deleting a profile should do with its trials.
    struct DeleteChoice {
        bool confirmed = false;
        std::optional<std::int64_t> moveTo;  // none: delete them with it
    };
    // Questions the dialog asks; tests answer them without dialogs.
    // A name (empty when cancelled), given the title, the question and the text to start from.
    std::function<QString(QWidget* parent, const QString& title, const QString& label, const QString& text)> askName;
    std::function<DeleteChoice(QWidget* parent, const ProfileInfo& profile, const std::vector<ProfileInfo>& others)>
        askDelete;

    const std::vector<ProfileInfo>& profiles() const { return profiles_; }
    QListWidget* list() const { return list_; }
    void addProfile();
    void renameSelected();
    void deleteSelected();
    void chooseSelected();

signals:
    // The profile to type in from now on (chosen, or the current one renamed
    // or gone with its trials moved).
    void currentChanged(std::int64_t id, const QString& name);
    // The list is in (tests wait for it).
    void listed();

private:
    void reload(std::optional<std::int64_t> select = std::nullopt);
    void edited(const ProfileEditResult& result, const QString& name);
    std::optional<ProfileInfo> selected() const;
    void updateButtons();

    TrialHistory& history_;
    std::int64_t current_;
    std::vector<ProfileInfo> profiles_;
    QListWidget* list_;
    QLabel* status_;
    QPushButton* choose_;
    QPushButton* add_;
    QPushButton* rename_;
    QPushButton* delete_;
};

}  // namespace tastoro
