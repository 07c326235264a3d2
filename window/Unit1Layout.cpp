// Builds the window's controls from tables: kind, parent, bounds, text, font
// and colours in one place, the statistics rows in another. Creation order is
// the layout order, so later controls lie above earlier ones and the focus
// chain follows the tab order.
#include "Unit1.h"

#include "link_label.h"
#include "paste_safe_memo.h"
#include "xp_button.h"
#include "xp_colors.h"
#include "xp_edit.h"
#include "xp_group_box.h"
#include "xp_panel.h"

#include <QCheckBox>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResource>
#include <QVBoxLayout>

namespace tastoro {

namespace {

QFont windowFont(const QString& family, QFont::StyleHint hint, int pixels, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// Whole-pixel character advances: the reference line and the typing box are
// set in it, so the cover strip can step exactly one character at a time.
QFont fullyHinted(QFont font)
{
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Where a family the window names is not installed, fontconfig substitutes
// one, and Qt asks it afresh for every size and script of the missing family
// (four sorts of the font list at start-up). Asked once, with a font the
// window loads anyway, the family that stands in is named directly: the same
// faces, found without the search.
QString installedFamily(const QFont& wanted)
{
    const QString family = QFontInfo(wanted).family();
    return family.isEmpty() ? wanted.family() : family;
}

QFont courier(int pixels, bool bold = false)
{
    static const QString family
        = installedFamily(fullyHinted(windowFont(QStringLiteral("Courier New"), QFont::TypeWriter, 21, false)));
    return windowFont(family, QFont::TypeWriter, pixels, bold);
}

QFont sansSerif(int pixels, bool bold = false)
{
    // 13 px bold: the home page link's.
    static const QString family
        = installedFamily(windowFont(QStringLiteral("MS Sans Serif"), QFont::SansSerif, 13, true));
    return windowFont(family, QFont::SansSerif, pixels, bold);
}

QFont lineFont()
{
    return fullyHinted(courier(21));
}

void setColors(QWidget* widget, const QColor& text, const QColor& background = QColor())
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::ButtonText, text);
    if (background.isValid()) {
        pal.setColor(QPalette::Base, background);
        pal.setColor(QPalette::Window, background);
    }
    widget->setPalette(pal);
}

template <typename W>
W* place(W* widget, const char* name, QRect bounds)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(bounds);
    return widget;
}

QPlainTextEdit* makeMemo(QWidget* parent, const char* name, QRect bounds, const QFont& font, const QColor& background)
{
    auto* memo = place(new PasteSafeMemo(parent), name, bounds);
    memo->setFont(font);
    setColors(memo, QPalette().color(QPalette::WindowText), background);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setTabChangesFocus(true);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return memo;
}

// One label of a statistics row: its member, designer name and caption.
struct RowLabel {
    QLabel* TForm1::*member;
    const char* name;
    const char* text;
};

// A row shows one figure of the results in both panels.
struct StatisticsRow {
    int top;
    int valueWidth;
    RowLabel englishCaption, englishValue, russianCaption, russianValue;
    const std::string TrialResults::*figure;
};

#define LABEL(field, text)           \
    {                                \
        &TForm1::field, #field, text \
    }
const StatisticsRow statisticsRows[] = {
    {60, 60, LABEL(Label12, "Average speed (cpm)..."), LABEL(Label1, ""), LABEL(Label4, "Ср. скорость (зн/мин)."),
     LABEL(Label24, ""), &TrialResults::speed},
    {80, 60, LABEL(Label13, "Number of characters.."), LABEL(Label2, ""), LABEL(Label5, "Кол-во символов......."),
     LABEL(Label23, ""), &TrialResults::length},
    {100, 70, LABEL(Label14, "Total time............"), LABEL(Label10, ""), LABEL(Label6, "Общее время (с)......."),
     LABEL(Label22, ""), &TrialResults::totalTime},
    {120, 60, LABEL(Label15, "Average time.........."), LABEL(Label3, ""), LABEL(Label7, "Среднеее время (с)...."),
     LABEL(Label21, ""), &TrialResults::meanInterval},
    {140, 70, LABEL(Label16, "RMS Deviation........."), LABEL(Label11, ""), LABEL(Label8, "Ср. кв. отклонение...."),
     LABEL(Label20, ""), &TrialResults::meanDeviation},
    {160, 70, LABEL(Label17, "Arrhythmia (%)........"), LABEL(Label18, ""), LABEL(Label9, "Аритмия (%)..........."),
     LABEL(Label19, ""), &TrialResults::arrhythmia},
};
#undef LABEL

const char* const englishHelp[] = {
    "Tastoro is a software application intended to ",
    "determine typing speed and time intervals between ",
    "successive keystrokes. ",
    "Enter arbitrary text in the yellow line.",
    "Type the text in the white line. The program does ",
    "not allow you entering a wrong character.",
    "On completion, typing statistics will be displayed.",
    "The right table shows time intervals between ",
    "successive keystrokes.",
};

const char* const russianHelp[] = {
    "Программа Tastoro предназначена для определения ",
    "скорости печати и временных промежутков между ",
    "нажатиями соседних клавиш.",
    "В желтой строке введите произвольный текст.",
    "В белой строке производите набор исходного текста. ",
    "Во ",
    "время набора программа не даст ввести ошибочный ",
    "символ.",
    "По окончании набора текста будет показана статистика ",
    "печати.",
    "В правой таблице указаны временные промежутки между ",
    "нажатиями соседних клавиш.",
};

template <std::size_t N>
QString joinLines(const char* const (&lines)[N])
{
    QStringList list;
    for (const char* line : lines)
        list << QString::fromUtf8(line);
    return list.join(QLatin1Char('\n'));
}

QLabel* makeLabel(TForm1* form, QWidget* parent, const RowLabel& wanted, QRect bounds, const QFont& font,
                  const QColor& color)
{
    auto* label = place(new QLabel(QString::fromUtf8(wanted.text), parent), wanted.name, bounds);
    label->setFont(font);
    setColors(label, color);
    form->*wanted.member = label;
    return label;
}

}  // namespace

void TForm1::showFigures(const TrialResults* results)
{
    for (const StatisticsRow& row : statisticsRows) {
        for (const RowLabel& value : {row.englishValue, row.russianValue}) {
            QLabel* label = this->*value.member;
            if (!results) {
                // Clearing an empty label still relays it out and tells
                // assistive technology: 24 labels at every start.
                if (!label->text().isEmpty())
                    label->clear();
                continue;
            }
            label->setText(QString::fromStdString(results->*row.figure));
            // Labels size themselves to their text, so a long figure is never cut.
            label->resize(label->sizeHint().width(), label->height());
        }
    }
}

void TForm1::buildStatisticsPanel(TXPGroupBox* panel, bool russian)
{
    // Value labels stay without an accessible name: a name would replace
    // their text for assistive technology.
    for (const StatisticsRow& row : statisticsRows) {
        makeLabel(this, panel, russian ? row.russianCaption : row.englishCaption, QRect(8, row.top, 220, 18),
                  courier(16, true), colors::clNavy);
        makeLabel(this, panel, russian ? row.russianValue : row.englishValue, QRect(236, row.top, row.valueWidth, 18),
                  courier(16, true), colors::clGreen);
    }

    const QRect helpBounds = russian ? QRect(4, 180, 421, 205) : QRect(4, 224, 421, 157);
    QPlainTextEdit* help = makeMemo(panel, russian ? "Memo3" : "Memo2", helpBounds, courier(13), colors::clSilver);
    // Wrapping and scroll bars before the text: each change after it would
    // lay the whole text out again.
    help->setWordWrapMode(QTextOption::WordWrap);
    help->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    help->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    help->setPlainText(russian ? joinLines(russianHelp) : joinLines(englishHelp));
    help->setAccessibleName(russian ? QStringLiteral("Справка") : QStringLiteral("Справка на английском"));

    auto* left = place(new TXPButton(russian ? QStringLiteral("Очистить") : QStringLiteral("Clear"), panel),
                       russian ? "XPButton1" : "Button1", QRect(4, 16, 201, 25));
    auto* right
        = place(new TXPButton(russian ? QStringLiteral("Английский язык") : QStringLiteral("Russian language"), panel),
                russian ? "XPButton2" : "Button2", QRect(220, 16, 201, 25));
    (russian ? Memo3 : Memo2) = help;
    (russian ? XPButton1 : Button1) = left;
    (russian ? XPButton2 : Button2) = right;
}

void TForm1::buildLayout()
{
    setWindowTitle(QStringLiteral("Tastoro"));
    // Bitmaps rendered from the SVG, kept as raw pixels: loading the SVG
    // module would cost the window more memory than the rest of its
    // start-up, and a PNG reader is offered every image plugin first.
    QIcon icon;
    for (int size : {16, 32, 48}) {
        // Stored uncompressed, so these are the resource's own bytes, not a copy.
        const QByteArray pixels
            = QResource(QStringLiteral(":/tastoro/icons/tastoro-%1.rgba").arg(size)).uncompressedData();
        const auto* bits = reinterpret_cast<const uchar*>(pixels.constData());
        icon.addPixmap(QPixmap::fromImage(QImage(bits, size, size, QImage::Format_RGBA8888)));
    }
    setWindowIcon(icon);
    setFont(courier(16));
    resize(820, 537);

    XPPanel1 = place(new TXPPanel(this), "XPPanel1", QRect(0, 0, 820, 537));
    XPPanel1->setBorderColor(colors::clGreen);
    XPPanel1->setFont(sansSerif(11));
    setColors(XPPanel1, colors::clXPBlue);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(XPPanel1);

    Label25 = place(new TLinkLabel(XPPanel1), "Label25", QRect(12, 504, 99, 16));
    QFont linkFont = sansSerif(13, true);
    linkFont.setUnderline(true);
    Label25->setFont(linkFont);
    setColors(Label25, colors::clXPBlue);
    Label25->setText(QUrl(QStringLiteral(TASTORO_HOME_PAGE_URL)).host());
    Label25->adjustSize();
    Label25->setAccessibleName(QStringLiteral("Домашняя страница"));

    Memo1 = makeMemo(XPPanel1, "Memo1", QRect(448, 84, 233, 385), courier(11), colors::clScrollBar);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setAccessibleName(QStringLiteral("Таблица интервалов"));

    Edit1 = place(new ReferenceLineEdit(XPPanel1), "Edit1", QRect(8, 12, 801, 29));
    Edit2 = place(new TypingBox(XPPanel1), "Edit2", QRect(8, 40, 801, 27));
    for (TXPEdit* edit : std::initializer_list<TXPEdit*>{Edit1, Edit2}) {
        edit->setFont(lineFont());
        setColors(edit, colors::clXPBlue, edit == Edit1 ? colors::clYellow : colors::clWhite);
        edit->resize(edit->width(), edit->fittedHeight());
    }
    Edit1->setAccessibleName(QStringLiteral("Исходная строка"));
    Edit2->setAccessibleName(QStringLiteral("Строка набора"));

    grbx1 = place(new TXPGroupBox(QStringLiteral("Statistics"), XPPanel1), "grbx1", QRect(8, 76, 433, 393));
    buildStatisticsPanel(grbx1, false);
    grbx2 = place(new TXPGroupBox(QStringLiteral("Статистика"), XPPanel1), "grbx2", QRect(8, 76, 433, 393));
    buildStatisticsPanel(grbx2, true);
    for (TXPGroupBox* box : {grbx1, grbx2})
        setColors(box, colors::clXPBlue, palette().color(QPalette::Window));

    Button3 = place(new QPushButton(QStringLiteral("Генерация случайной строки (60 символов)"), XPPanel1), "Button3",
                    QRect(8, 472, 393, 25));
    chbx1 = place(new QCheckBox(QStringLiteral("закрыть строку"), XPPanel1), "chbx1", QRect(144, 504, 121, 17));
    chbx1->setAccessibleName(QStringLiteral("закрыть строку"));

    Edit3 = place(new QLineEdit(XPPanel1), "Edit3", QRect(8, 14, 801, 27));
    Edit3->setFrame(false);
    setColors(Edit3, colors::clXPBlue, colors::clBackground);
    Edit3->setAccessibleName(QStringLiteral("Закрывающая строка"));
    Edit3->hide();

    Button4 = place(new QPushButton(QStringLiteral("Сдвинуть закрывающую строку вправо"), XPPanel1), "Button4",
                    QRect(432, 472, 289, 25));
    Button5 = place(new QPushButton(QStringLiteral("Сдвинуть закрывающую строку влево"), XPPanel1), "Button5",
                    QRect(432, 504, 289, 25));
    for (QPushButton* button : {Button3, Button4, Button5})
        button->setAutoDefault(true);

    QWidget::setTabOrder(Memo1, Edit1);
    QWidget::setTabOrder(Edit1, Edit2);
    QWidget::setTabOrder(Edit2, Memo2);
    QWidget::setTabOrder(Memo2, Button1);
    QWidget::setTabOrder(Button1, Button2);
    QWidget::setTabOrder(Button2, Memo3);
    QWidget::setTabOrder(Memo3, XPButton1);
    QWidget::setTabOrder(XPButton1, XPButton2);
    QWidget::setTabOrder(XPButton2, Button3);
    QWidget::setTabOrder(Button3, chbx1);
    QWidget::setTabOrder(chbx1, Edit3);
    QWidget::setTabOrder(Edit3, Button4);
    QWidget::setTabOrder(Button4, Button5);
}

}  // namespace tastoro
