// Linked into every test program: a connection closed with its transaction still open is a fault
// of the code that did it (the program shows it as its exception report), so here it fails the
// running test. Outside a test function (a second desk, a program's end) it ends the program.
// A test that closes one on purpose announces it with QEXPECT_FAIL.
#include "Connection.h"

#include <QTest>

namespace {

[[maybe_unused]] const bool installed = [] {
    SetClosedInTransactionReport([](const QString& text) {
        if (QTest::currentTestFunction())
            QTest::qFail(qPrintable(text), __FILE__, __LINE__);
        else
            qFatal("%s", qPrintable(text));
    });
    return true;
}();

} // namespace
