#pragma once
// A version 1.4 test database with the data module over it, and small helpers to read and write
// rows behind the procedures' backs.
#include "GlobalText.h"
#include "ReferenceData.h"
#include "DataModFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>
#include <memory>

class TRefDataFixture : public TDataModFixture {
public:
    std::unique_ptr<QTemporaryDir> galleryDir;

    void setUp()
    {
        openDataMod();
        // The gallery file of each test lives in a folder of its own.
        galleryDir = std::make_unique<QTemporaryDir>();
        QDir(galleryDir->path()).mkpath("program");
        QDir(galleryDir->path()).mkpath("user");
        SetGalleryIniFolders(galleryDir->filePath("program"), galleryDir->filePath("user"));
    }

    void tearDown()
    {
        SetGalleryIniFolders({}, {});
        closeDataMod();
        galleryDir.reset();
    }

    // Every column the four parameter updates write, with a value unlike the seed's.
    static QVariantMap StoredParams()
    {
        return {{"paramtaxin", "N"},          {"parmimagelogoname", "old.bmp"}, {"parmletheadind", "S"},
                {"paramexcelpath", "C:\\x\\"}, {"parmexcelexportfolder", "C:\\y\\"}, {"parmusefreepos", "N"},
                {"paramcolororgname", 1.0},   {"paramcolorboxline", 2.0},       {"paramcolorboxshade", 3.0},
                {"paramcolorboxtext", 4.0},   {"paramcolorroomname", 5.0},      {"paramcolorroomdesc", 6.0},
                {"parmfree", "None"},         {"parmdefresvtype", "T1"},        {"parmdefresvsource", "S1"},
                {"parmdefresvseason", "E1"},  {"parmdefresvserviceid", "V1"},   {"parmdefguestnation", "N1"},
                {"parmdefguesttype", "G1"},   {"parmdefguestsalu", "M1"},       {"parmdefroomrateid", "R1"},
                {"parmdeftaxid", "X1"},       {"parmdeftaxperc", 15.0}};
    }
    // Stores the values into the parameter row.
    void storeParams(const QVariantMap& values)
    {
        QStringList sets;
        QVariantMap bound;
        for (auto it = values.begin(); it != values.end(); ++it) {
            sets << it.key() + " = :P" + it.key();
            bound["P" + it.key()] = it.value();
        }
        exec("UPDATE QN_PARAMS SET " + sets.join(", "), bound);
    }
    // The columns of the parameter row that the updates write, texts trimmed, numbers as doubles.
    QVariantMap paramRow()
    {
        QVariantMap r = row("SELECT * FROM QN_PARAMS");
        r.remove("params");
        r.remove("paramdatetime");
        r.remove("paramlauncherpath");
        for (auto it = r.begin(); it != r.end(); ++it)
            if (it.value().typeId() == QMetaType::QString)
                it.value() = it.value().toString().trimmed();
            else if (!it.value().isNull())
                it.value() = it.value().toDouble();
        return r;
    }
private:
};

// A window with the object names a procedure reads: line edits and check boxes.
inline std::unique_ptr<QWidget> StandInForm(const QString& name, const QStringList& edits, const QStringList& checks = {})
{
    auto form = std::make_unique<QWidget>();
    form->setObjectName(name);
    for (const QString& e : edits)
        (new QLineEdit(form.get()))->setObjectName(e);
    for (const QString& c : checks)
        (new QCheckBox(form.get()))->setObjectName(c);
    return form;
}

inline void SetEdit(QWidget* form, const QString& name, const QString& text)
{
    auto* e = form->findChild<QLineEdit*>(name);
    if (!e)
        qFatal("no edit %s", qPrintable(name));
    e->setText(text);
}
