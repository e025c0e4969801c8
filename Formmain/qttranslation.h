#ifndef QTTRANSLATION_H
#define QTTRANSLATION_H

#include <QObject>
#include <QString>

class QTranslator;

// Qt's own words (the file dialogs, the standard buttons) in the panel's language, from the
// catalogues Qt installs in its translations folder (Debian's qttranslations5-l10n).
class QtTranslation : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY(QtTranslation)

public:
    explicit QtTranslation(QObject *parent = nullptr);

    // The catalogue name of a language number (0 Chinese, 1 English, 2 Russian); empty for
    // English, which is Qt's own language, and for a number the panel does not have.
    static QString catalogue(int languageId);

    // Replaces the catalogue in use by the one of languageId; false, with a warning, when Qt's
    // catalogue of that language cannot be loaded (Qt's words then stay English).
    bool apply(int languageId);

private:
    QTranslator *m_translator = nullptr;
    bool m_installed = false;
};

#endif // QTTRANSLATION_H
