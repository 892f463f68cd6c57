#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

// The desktop's colour, file and folder choosers. Tests install a TChooserScript, which records
// each request and answers it without a window, so nothing blocks.

// The chosen colour, or an invalid colour when the user cancelled.
QColor ChooseColor(QWidget* owner, const QColor& initial);
// The chosen file (full path) or folder, empty when the user cancelled.
QString ChooseOpenFile(QWidget* owner, const QString& caption, const QString& folder, const QString& filter);
QString ChooseFolder(QWidget* owner, const QString& caption, const QString& folder);
// The file to write (full path), empty when the user cancelled; start is the name offered.
QString ChooseSaveFile(QWidget* owner, const QString& caption, const QString& start, const QString& filter);

class TChooserScript {
public:
    enum TKind { Color, OpenFile, Folder, SaveFile };
    struct TRequest {
        TKind Kind;
        QString Caption;
    };

    TChooserScript();
    ~TChooserScript();
    TChooserScript(const TChooserScript&) = delete;
    TChooserScript& operator=(const TChooserScript&) = delete;

    // Answers in order: a QColor for a colour, a QString for a file or folder; an empty QVariant
    // (or none left) cancels.
    void Answer(const QVariant& answer) { answers_.append(answer); }
    const QList<TRequest>& Requests() const { return requests_; }
    static TChooserScript* Current();

    QVariant respond(TKind kind, const QString& caption);

private:
    QList<TRequest> requests_;
    QList<QVariant> answers_;
    TChooserScript* previous_ = nullptr;
};
