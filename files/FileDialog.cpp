#include "FileDialog.h"

#include "Failure.h"
#include "Paths.h"

#include <QStringList>

void FileDialog::ShowOpen()
{
    show(Mode::Open);
}

void FileDialog::ShowSave()
{
    show(Mode::Save);
}

void FileDialog::show(Mode mode)
{
    const std::optional<QString> chosen = choose(mode, nameFilters(Filter), InitDir, FileName);
    if (!chosen) {
        if (CancelError)
            throw Failure(FailureCode::DialogCancelled);
        return;
    }
    FileName = *chosen;
    FileTitle = lastPathComponent(*chosen);
}

QString FileDialog::nameFilters(const QString& filter)
{
    // Description and pattern alternate; several patterns are separated by ";" and Qt wants
    // them in parentheses, separated by blanks. A description that already shows its pattern
    // ("Sanasto *.sto") drops it, since Qt shows the parenthesised patterns itself.
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        const QString pattern = parts.at(i + 1).trimmed();
        if (pattern.isEmpty())
            continue;
        const QString inParentheses = QLatin1Char('(') + pattern + QLatin1Char(')');
        if (description.endsWith(inParentheses))
            description.chop(inParentheses.size());
        else if (description.endsWith(pattern))
            description.chop(pattern.size());
        description = description.trimmed();

        QStringList patterns = pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        const QString qtPatterns =
            QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        filters << (description.isEmpty() ? qtPatterns
                                          : description + QLatin1Char(' ') + qtPatterns);
    }
    return filters.join(QStringLiteral(";;"));
}
