/*
 * Writes counts, times, shares and characters in the user's locale, and joins them into one line
 * for a key. A figure that is NaN is unknown: the number helpers give an empty text for it, while
 * keyFiguresText() tests first and drops the whole phrase.
 */
#include "figure_texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace tastoro {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("KeyFigures", text);
}

}  // namespace

QString shownCharacter(char32_t c)
{
    if (c == U' ')
        return QStringLiteral("␣");
    return QString::fromUcs4(&c, 1);
}

QString shownPair(char32_t first, char32_t second)
{
    return shownCharacter(first) + shownCharacter(second);
}

QString countText(long long count)
{
    return QLocale().toString(count);
}

QString msText(double ms)
{
    // One decimal is kept only below 100 and only when there is a fraction: 21.5 keeps it, 40 and
    // 182.4 are written as 40 and 182.
    return std::isnan(ms) ? QString() : QLocale().toString(ms, 'f', ms < 100 && ms != std::floor(ms) ? 1 : 0);
}

QString percentText(double value, bool isFraction)
{
    if (std::isnan(value))
        return QString();
    // A fraction of 0.034 and a percentage of 3.4 both come out as 3.4 with the locale's
    // separator.
    return QLocale().toString(isFraction ? value * 100 : value, 'f', 1);
}

QString keyFiguresText(const KeyFigures& key)
{
    QStringList parts;
    // Both values go in with one arg() call, so a key whose character is % cannot be mistaken for
    // part of a place mark.
    parts << tr("«%1»: набрано %2 раз").arg(shownCharacter(key.character), countText(key.timing.typed));
    if (key.timing.tooLittleData)
        parts << tr("мало данных (чистых интервалов: %1)").arg(countText(key.timing.clean));
    if (!std::isnan(key.timing.medianMs))
        parts << tr("медиана %1 мс").arg(msText(key.timing.medianMs));
    if (!std::isnan(key.timing.unevennessPct))
        parts << tr("неровность %1 %").arg(percentText(key.timing.unevennessPct, false));
    if (!std::isnan(key.timing.errorRate)) {
        QString errors = tr("ошибки %1 %").arg(percentText(key.timing.errorRate, true));
        QStringList instead;
        for (const Substitute& s : key.substitutes)
            instead << QStringLiteral("%1 ×%2").arg(shownCharacter(s.typed), countText(s.count));
        // The characters typed instead belong to the error phrase, so they show only when the
        // error rate is known.
        if (!instead.isEmpty())
            errors += tr(" (вместо неё: %1)").arg(instead.join(QStringLiteral(", ")));
        parts << errors;
    }
    if (!std::isnan(key.medianHoldMs))
        parts << tr("удержание %1 мс").arg(msText(key.medianHoldMs));
    return parts.join(QStringLiteral("; "));
}

}  // namespace tastoro
