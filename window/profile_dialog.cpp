/*
 * Shows the keyboard profiles in a list and turns the buttons into requests to the history, whose
 * answers arrive in callbacks. After an add, rename or delete, edited() puts the outcome into
 * words and reload() then fetches the whole list again. profiles_ and the list widget are filled
 * in the same order, and selected() depends on that to get from a row to a profile. current_ is
 * the profile being typed in, which may differ from the selected row; currentChanged reports when
 * it is chosen, renamed or replaced after a deletion.
 */
#include "profile_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tastoro {

namespace {

QString trialsText(std::int64_t count)
{
    return ProfileDialog::tr("испытаний: %1").arg(QLocale().toString(static_cast<qlonglong>(count)));
}

ProfileDialog::DeleteChoice askDeleteByBoxes(QWidget* parent, const ProfileInfo& profile,
                                             const std::vector<ProfileInfo>& others)
{
    // Both texts go into one arg() call, which fills the places in a single pass; with chained
    // calls a profile named "A%2" would have its own "%2" replaced by the count.
    QMessageBox box(QMessageBox::Question, ProfileDialog::tr("Удалить профиль"),
                    ProfileDialog::tr("Удалить профиль «%1» (%2)?").arg(profile.name, trialsText(profile.trials)),
                    QMessageBox::NoButton, parent);
    // Moving is offered only when there is something to move and somewhere to move it. A profile
    // with 12 trials and another one beside it gets three buttons; one with no trials gets just
    // delete and cancel, and move stays null.
    QPushButton* move
        = profile.trials > 0 && !others.empty()
              ? box.addButton(ProfileDialog::tr("Перенести испытания в другой профиль…"), QMessageBox::AcceptRole)
              : nullptr;
    QPushButton* remove = box.addButton(profile.trials > 0 ? ProfileDialog::tr("Удалить вместе с испытаниями")
                                                           : ProfileDialog::tr("Удалить"),
                                        QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    // Enter alone never deletes trials: it leads to the choice of a target, or cancels.
    box.setDefaultButton(move ? move : cancel);
    box.exec();
    if (box.clickedButton() == remove)
        return {true, std::nullopt};
    // The null test comes first, because a null clickedButton() would otherwise equal a null move.
    // Cancelling returns the default choice, which is not confirmed.
    if (!move || box.clickedButton() != move)
        return {};
    QStringList names;
    for (const ProfileInfo& other : others)
        names << other.name;
    bool ok = false;
    const QString target = QInputDialog::getItem(parent, ProfileDialog::tr("Перенести испытания"),
                                                 ProfileDialog::tr("В профиль:"), names, 0, false, &ok);
    // Backing out of the choice of target calls off the whole deletion, not just the move.
    if (!ok)
        return {};
    // The input box gives back a name, so its position in names, which runs parallel to others,
    // leads to the id. The lower bound of 0 keeps a -1 from becoming a huge index.
    return {true, others[static_cast<std::size_t>(std::max<qsizetype>(0, names.indexOf(target)))].id};
}

}  // namespace

ProfileDialog::ProfileDialog(TrialHistory& history, std::int64_t current, QWidget* parent)
    : QDialog(parent), history_(history), current_(current)
{
    setObjectName(QStringLiteral("ProfileDialog"));
    setWindowTitle(tr("Профиль клавиатуры"));
    // These defaults open modal boxes; both members are public and can be replaced after
    // construction.
    askName = [](QWidget* owner, const QString& title, const QString& label, const QString& text) {
        return QInputDialog::getText(owner, title, label, QLineEdit::Normal, text);
    };
    askDelete = askDeleteByBoxes;

    auto* caption = new QLabel(tr("Испытания сохраняются в профиль, выбранный здесь. "
                                  "Заведите по профилю на каждую клавиатуру или компьютер."));
    caption->setWordWrap(true);
    list_ = new QListWidget;
    list_->setObjectName(QStringLiteral("ProfileList"));
    list_->setAccessibleName(tr("Профили клавиатуры"));
    caption->setBuddy(list_);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("ProfileStatus"));
    status_->setWordWrap(true);
    choose_ = new QPushButton(tr("&Выбрать"));
    add_ = new QPushButton(tr("&Добавить…"));
    rename_ = new QPushButton(tr("&Переименовать…"));
    delete_ = new QPushButton(tr("&Удалить…"));
    choose_->setObjectName(QStringLiteral("ProfileChooseButton"));
    add_->setObjectName(QStringLiteral("ProfileAddButton"));
    rename_->setObjectName(QStringLiteral("ProfileRenameButton"));
    delete_->setObjectName(QStringLiteral("ProfileDeleteButton"));
    choose_->setDefault(true);
    // Named here: the standard button's text would follow Qt's translation.
    auto* close = new QDialogButtonBox;
    close->addButton(tr("&Закрыть"), QDialogButtonBox::RejectRole);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {choose_, add_, rename_, delete_})
        buttons->addWidget(button);
    buttons->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(list_, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addLayout(middle, 1);
    layout->addWidget(status_);
    layout->addWidget(close);

    connect(choose_, &QPushButton::clicked, this, &ProfileDialog::chooseSelected);
    connect(add_, &QPushButton::clicked, this, &ProfileDialog::addProfile);
    connect(rename_, &QPushButton::clicked, this, &ProfileDialog::renameSelected);
    connect(delete_, &QPushButton::clicked, this, &ProfileDialog::deleteSelected);
    connect(list_, &QListWidget::itemActivated, this, &ProfileDialog::chooseSelected);
    connect(list_, &QListWidget::currentRowChanged, this, &ProfileDialog::updateButtons);
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    resize(420, 300);
    // With profiles_ still empty this disables the four buttons except for adding, until reload()
    // brings the list.
    updateButtons();
    reload(current_);
}

// Rebuilds the list and selects the profile with the given id. Without an id, or when that profile
// is gone, the first row is selected.
void ProfileDialog::reload(std::optional<std::int64_t> select)
{
    history_.profiles(this, [this, select](std::optional<std::vector<ProfileInfo>> profiles) {
        // On a failed read the old rows and profiles_ stay as they are, and listed() is not
        // emitted.
        if (!profiles) {
            status_->setText(tr("Не удалось прочитать профили из истории испытаний."));
            return;
        }
        // Replaced before the rows are, since row changes during the refill run updateButtons(),
        // which looks the row up in profiles_.
        profiles_ = std::move(*profiles);
        list_->clear();
        for (const ProfileInfo& profile : profiles_) {
            QString text = QStringLiteral("%1 (%2)").arg(profile.name, trialsText(profile.trials));
            if (profile.id == current_)
                text += tr(" — текущий");
            auto* item = new QListWidgetItem(text, list_);
            item->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(profile.id));
            if (select && profile.id == *select)
                list_->setCurrentItem(item);
        }
        if (!list_->currentItem() && list_->count() > 0)
            list_->setCurrentRow(0);
        // An empty list causes no row change to do this, so it is done here in any case.
        updateButtons();
        emit listed();
    });
}

// Returns a copy, which stays valid if a reload replaces profiles_ while a question is open. A
// current row of -1, meaning no selection, gives nullopt.
std::optional<ProfileInfo> ProfileDialog::selected() const
{
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(profiles_.size()))
        return std::nullopt;
    return profiles_[static_cast<std::size_t>(row)];
}

void ProfileDialog::updateButtons()
{
    const bool any = selected().has_value();
    choose_->setEnabled(any);
    rename_->setEnabled(any);
    // One profile has to remain, so deleting needs at least two.
    delete_->setEnabled(any && profiles_.size() > 1);
}

void ProfileDialog::chooseSelected()
{
    if (const std::optional<ProfileInfo> profile = selected()) {
        // The new current profile is stored and announced before the dialog closes.
        current_ = profile->id;
        emit currentChanged(profile->id, profile->name);
        accept();
    }
}

// Sets the status line from the outcome; success clears an earlier error. The name matters only
// for NameTaken, so deleting passes an empty one.
void ProfileDialog::edited(const ProfileEditResult& result, const QString& name)
{
    switch (result.outcome) {
    case ProfileEdit::Done:
        status_->clear();
        break;
    case ProfileEdit::EmptyName:
        status_->setText(tr("Имя профиля не может быть пустым."));
        break;
    case ProfileEdit::NameTaken:
        status_->setText(tr("Профиль «%1» уже есть.").arg(name.trimmed()));
        break;
    case ProfileEdit::NotFound:
        status_->setText(tr("Этого профиля уже нет."));
        break;
    case ProfileEdit::LastProfile:
        status_->setText(tr("Единственный профиль удалить нельзя."));
        break;
    case ProfileEdit::Failed:
        status_->setText(tr("Не удалось изменить профили.") + QLatin1Char('\n') + result.detail);
        break;
    }
}

void ProfileDialog::addProfile()
{
    const QString name = askName(this, tr("Новый профиль"), tr("Имя профиля (например, «ноутбук»):"), {});
    // A null string means the question was cancelled. An empty one that is not null still goes to
    // the history, and edited() has a message for EmptyName.
    if (name.isNull())
        return;
    history_.addProfile(name, this, [this, name](ProfileEditResult result) {
        edited(result, name);
        // The id in the result is used only on success, to select the new profile; after a failure
        // the first row is selected.
        reload(result.outcome == ProfileEdit::Done ? std::optional(result.id) : std::nullopt);
    });
}

void ProfileDialog::renameSelected()
{
    const std::optional<ProfileInfo> profile = selected();
    if (!profile)
        return;
    const QString name = askName(this, tr("Переименовать профиль"), tr("Новое имя профиля:"), profile->name);
    if (name.isNull())
        return;
    history_.renameProfile(profile->id, name, this, [this, name, id = profile->id](ProfileEditResult result) {
        edited(result, name);
        // Renaming some other profile leaves the one being typed in alone, so no signal is sent
        // for it.
        if (result.outcome == ProfileEdit::Done && id == current_)
            emit currentChanged(id, name.trimmed());
        // Success or not, the selection returns to the profile that was being renamed.
        reload(id);
    });
}

void ProfileDialog::deleteSelected()
{
    const std::optional<ProfileInfo> profile = selected();
    // Repeats the check behind the disabled button, as this method is public and can be called
    // directly. It also keeps others from being empty for the callback below.
    if (!profile || profiles_.size() < 2)
        return;
    std::vector<ProfileInfo> others;
    for (const ProfileInfo& other : profiles_)
        if (other.id != profile->id)
            others.push_back(other);
    const DeleteChoice choice = askDelete(this, *profile, others);
    if (!choice.confirmed)
        return;
    // The callback holds its own copy of others, so it can pick a successor whatever has happened
    // to profiles_ by then.
    history_.deleteProfile(profile->id, choice.moveTo, this,
                           [this, gone = profile->id, moveTo = choice.moveTo, others](ProfileEditResult result) {
        edited(result, {});
        // Only losing the current profile calls for a successor. If 3 is deleted and 1 and 5
        // remain, moving the trials to 5 makes 5 current; deleting them makes it 1, the first
        // left.
        if (result.outcome == ProfileEdit::Done && gone == current_) {
            // The typist goes on in the profile the trials went to, or the first one left.
            const ProfileInfo* next = &others.front();
            for (const ProfileInfo& other : others)
                if (moveTo && other.id == *moveTo)
                    next = &other;
            current_ = next->id;
            emit currentChanged(next->id, next->name);
        }
        // Comes after current_ is updated, so the successor gets the mark and the selection.
        reload(current_);
    });
}

}  // namespace tastoro
