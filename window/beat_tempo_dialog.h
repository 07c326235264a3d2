// The rhythm coach's tempo set by hand: whether it adapts, the tempo in
// milliseconds per keystroke (shown as characters per minute too) and the
// click's volume.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QSpinBox;

namespace tastoro {

class BeatTempoDialog : public QDialog {
    Q_OBJECT
public:
    BeatTempoDialog(QWidget* parent, int beatMs, bool adaptive, int volumePct);

    int beatMs() const;
    bool adaptive() const;
    int volumePct() const;

private:
    void showCpm();

    QCheckBox* adaptive_;
    QSpinBox* beat_;
    QLabel* cpm_;
    QSpinBox* volume_;
};

}  // namespace tastoro
