// A form's global variable: a plain pointer until the start-up defers the form, then the form made
// once, the first time the program reaches for it by the variable or by the form's name.
#include "FormLookup.h"
#include "FormSlot.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {

class TFormA : public QWidget {
public:
    explicit TFormA(QWidget* owner) : QWidget(owner, Qt::Window)
    {
        setObjectName(QStringLiteral("frmTestA"));
        (new QLineEdit(this))->setObjectName(QStringLiteral("edtName"));
        ++made;
    }
    static int made;
};
int TFormA::made = 0;

class TFormB : public QWidget {
public:
    explicit TFormB(QWidget* owner);
};

TFormSlot<TFormA> frmTestA("frmTestA");
TFormSlot<TFormB> frmTestB("frmTestB");
QStringList madeInOrder;
QWidget* seenWhileMaking = reinterpret_cast<QWidget*>(1);

TFormB::TFormB(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("frmTestB"));
    seenWhileMaking = frmTestB; // as before the assignment: not made yet
    madeInOrder << objectName();
}

template <class T>
void defer(TFormSlot<T>& slot, QWidget* owner)
{
    slot.DeferOwnedBy(owner, [](T* f) {
        if (std::is_same_v<T, TFormA>)
            madeInOrder << f->objectName();
    });
}

} // namespace

class TestFormSlot : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TFormA::made = 0;
        madeInOrder.clear();
        frmTestA = nullptr;
        frmTestB = nullptr;
    }

    void plainPointerUntilDeferred()
    {
        QVERIFY(!frmTestA);
        QVERIFY(!FindFormOrNull("frmTestA"));
        auto standIn = std::make_unique<TFormA>(nullptr);
        frmTestA = standIn.get();
        QCOMPARE(frmTestA.get(), standIn.get());
        QCOMPARE(FindFormOrNull("frmTestA"), standIn.get());
        standIn.reset();
        QVERIFY(!frmTestA); // a deleted form reads as null, never as a dangling pointer
        QCOMPARE(TFormA::made, 1);
    }

    void madeOnceWhenFirstReached()
    {
        auto owner = std::make_unique<QWidget>();
        defer(frmTestA, owner.get());
        defer(frmTestB, owner.get());
        QCOMPARE(TFormA::made, 0);
        QVERIFY(!frmTestA.Existing());
        TFormA* a = frmTestA;
        QVERIFY(a);
        QCOMPARE(a->parentWidget(), owner.get());
        QCOMPARE(frmTestA.get(), a);
        QCOMPARE(TFormA::made, 1);
        // By name, as a procedure reads a control; the variable knows the form made that way.
        QVERIFY(!frmTestB.Existing());
        QWidget* b = FindFormOrNull("frmTestB");
        QVERIFY(b);
        QCOMPARE(static_cast<QWidget*>(frmTestB.get()), b);
        QVERIFY(seenWhileMaking == nullptr);
        QCOMPARE(FormControl<QLineEdit>("frmTestA", "edtName")->objectName(), QString("edtName"));
        QCOMPARE(TFormA::made, 1);
    }

    void deletedFormsAndOwners()
    {
        auto owner = std::make_unique<QWidget>();
        defer(frmTestA, owner.get());
        delete frmTestA.get();
        QVERIFY(!frmTestA.Existing());
        QVERIFY(frmTestA); // made again for the owner still there
        QCOMPARE(TFormA::made, 2);
        owner.reset();
        QVERIFY(!frmTestA.Existing());
        QVERIFY(!frmTestA); // no owner, no form
        QVERIFY(!FindFormOrNull("frmTestA"));
    }

    void everyDeferredFormMadeInItsOrder()
    {
        auto owner = std::make_unique<QWidget>();
        defer(frmTestB, owner.get());
        defer(frmTestA, owner.get());
        MakeDeferredForms();
        QCOMPARE(madeInOrder, (QStringList{"frmTestB", "frmTestA"}));
        MakeDeferredForms();
        QCOMPARE(madeInOrder.size(), 2);
        // An assignment ends the deferral: the variable holds what it was given.
        frmTestA = nullptr;
        QVERIFY(!frmTestA);
    }
};

QTEST_MAIN(TestFormSlot)
#include "tst_formslot.moc"
