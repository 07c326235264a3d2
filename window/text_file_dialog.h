// The file dialog that chooses one's own text. It opens with its file-name
// field empty, in the folder a text was last chosen from: that folder is kept
// in Tastoro's settings file ($XDG_CONFIG_HOME/tastoro/tastoro.conf, key
// ownText/folder), which is read only when the dialog opens.
#pragma once

#include <QString>

class QFileDialog;
class QSettings;
class QWidget;

namespace tastoro {

// The remembered folder while it exists, else the documents folder while
// that exists, else the home folder. A folder that does not exist would be
// typed into the dialog's file-name field.
QString textDialogFolder(const QString& remembered);

// The dialog, not yet shown; the caller owns it.
QFileDialog* makeTextFileDialog(QWidget* parent, const QString& folder);

// Runs the dialog over `parent` and keeps the chosen file's folder in
// `settings`. Empty when cancelled.
QString askForTextFile(QWidget* parent, QSettings& settings);

// The key the folder is kept under.
QString textFolderKey();

}  // namespace tastoro
