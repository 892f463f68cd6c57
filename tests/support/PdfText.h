#pragma once
// The text of a printed PDF, page by page (through pdftotext), for tests of printed output.
#include <QProcess>
#include <QString>
#include <QStringList>

// -layout keeps the columns' places; without it the words come in reading order with single blanks.
inline QString PdfToText(const QStringList& options, const QString& path)
{
    QProcess p;
    p.start("pdftotext", options + QStringList{path, "-"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        qWarning("pdftotext failed: %s", p.readAllStandardError().constData());
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline QStringList PdfPageTexts(const QString& path, bool layout = true)
{
    QStringList pages = PdfToText(layout ? QStringList{"-layout"} : QStringList{}, path).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

#include "PrintPreview.h"

// A modal-script action for a print preview: prints its pages to a PDF file, as the user would
// through the print dialog's "Print to File", and tells the preview's object name (empty when the
// dialog is no print preview).
inline QString PrintPreviewToPdf(QDialog* dialog, const QString& pdf)
{
    auto* preview = qobject_cast<TPreviewDialog*>(dialog);
    if (!preview)
        return {};
    preview->Printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->Printer()->setOutputFileName(pdf);
    preview->PrintNow();
    preview->accept();
    return preview->objectName();
}
