/*
 * Words and colours a pair's or key's change between two periods. The short text, the tooltip and
 * the text colour each go by the kind of change, and for a compared one they share unchanged(), so
 * the three agree on when there is no direction. A positive percentage means faster throughout.
 * The fill for a key takes the bare percentage and fades by size instead of cutting off small
 * changes.
 */
#include "change_texts.h"

#include "figure_texts.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tastoro {

namespace {

QString tr(const char* text)
{
    // Free functions have no class to name their translation context, so it is given here. Texts
    // are looked up under this name, and changing it loses their translations.
    return QCoreApplication::translate("ChangeTexts", text);
}

// Below half a per cent the rounded change reads 0 and has no direction.
bool unchanged(double pct)
{
    return std::abs(pct) < 0.5;
}

constexpr QRgb Better = 0x1b7f2a;
constexpr QRgb Worse = 0xb3261e;

}  // namespace

QString changeText(const PeriodChange& change)
{
    switch (change.kind) {
    case ChangeKind::Compared: {
        // The size is written without its sign, since the arrow put before it already tells the
        // direction.
        const QString size = QLocale().toString(std::abs(change.changePct), 'f', 0) + QStringLiteral(" %");
        if (unchanged(change.changePct))
            return QStringLiteral("0 %");
        return (change.changePct > 0 ? QStringLiteral("▲ ") : QStringLiteral("▼ ")) + size;
    }
    case ChangeKind::New:
        return tr("нов.");
    case ChangeKind::TooLittleBefore:
    case ChangeKind::TooLittleNow:
        return QStringLiteral("—");  // мало данных, as the tooltip says
    case ChangeKind::NoPrevious:
        break;
    }
    return {};
}

QString changeToolTip(const PeriodChange& change, double medianMs)
{
    switch (change.kind) {
    case ChangeKind::Compared: {
        const QString figures
            = tr("Медиана: было %1 мс, стало %2 мс").arg(msText(change.previousMedianMs), msText(medianMs));
        if (unchanged(change.changePct))
            return figures + tr(" — без изменений.");
        const QString size = QLocale().toString(std::abs(change.changePct), 'f', 0);
        // The brackets make arg() fill only the chosen sentence. The medians are already in
        // `figures`, which is not searched for place marks again.
        return figures
               + (change.changePct > 0 ? tr(" — на %1 % быстрее: лучше.") : tr(" — на %1 % медленнее: хуже."))
                     .arg(size);
    }
    case ChangeKind::New:
        return tr("В предыдущем периоде не набиралось.");
    case ChangeKind::TooLittleBefore:
        return tr("Мало данных: в предыдущем периоде меньше %1 чистых интервалов.").arg(EnoughCleanIntervals);
    case ChangeKind::TooLittleNow:
        return tr("Мало данных: сейчас меньше %1 чистых интервалов.").arg(EnoughCleanIntervals);
    case ChangeKind::NoPrevious:
        break;
    }
    return tr("За всё время предыдущего периода нет.");
}

QColor changeColour(const PeriodChange& change)
{
    if (change.kind != ChangeKind::Compared || unchanged(change.changePct))
        return {};
    return QColor(change.changePct > 0 ? Better : Worse);
}

QColor changeFill(double changePct)
{
    // A change of -15 gives depth 0.5, so the red channel lies halfway from 244 to 229 and rounds
    // to 237. From 30 either way the colour is full, and 0 gives plain paper.
    const double depth = std::clamp(std::abs(changePct) / 30, 0.0, 1.0);
    const QColor full(changePct > 0 ? 0x4caf50 : 0xe53935);
    const QColor paper(0xf4f4f4);
    const auto mix = [depth](int from, int to) { return static_cast<int>(std::lround(from + (to - from) * depth)); };
    return QColor(mix(paper.red(), full.red()), mix(paper.green(), full.green()), mix(paper.blue(), full.blue()));
}

QString changeExplained()
{
    return tr("Изменение медианы интервала против предыдущего периода (30 дней перед последними 30, "
              "7 перед последними 7, для выбранных испытаний — вся история до первого из них): "
              "(было − стало) ÷ было × 100 %. ▲ зелёным — сочетание стало быстрее (лучше), "
              "▼ красным — медленнее (хуже). «нов.» — в предыдущем периоде не набиралось; "
              "«—» — мало данных: меньше %1 чистых интервалов в одном из периодов.")
        .arg(EnoughCleanIntervals);
}

}  // namespace tastoro
