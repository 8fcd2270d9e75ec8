#pragma once

#include <QTranslator>

// Qt's own texts in Finnish, in every window of the program (its file dialog above all, whose
// column names, tool tips and menus come from Qt): Qt's Finnish translation qtbase_fi.qm, and
// for the few texts it leaves in English this translator's own words. The program speaks
// Finnish whatever the desktop's language, so these load in every locale. Both are installed
// while the object lives; the application must exist first.
class QtFinnishTexts : public QTranslator {
public:
    QtFinnishTexts();
    ~QtFinnishTexts() override;

    // Whether Qt's translation file was found (Debian's qt6-translations-l10n has it).
    bool qtTranslationLoaded() const { return m_qtLoaded; }
    static QString qtTranslationPath();

    QString translate(const char* context, const char* sourceText,
                      const char* disambiguation = nullptr, int n = -1) const override;
    bool isEmpty() const override { return false; }

private:
    QTranslator m_qt;
    bool m_qtLoaded = false;
};
