// The document-field loaders: what each copies, how the address lines are built, card numbers
// masked, and that a loader run for a second document keeps none of the first one's values.
#include "Connection.h"
#include "DataSet.h"
#include "DocumentFields.h"
#include "GlobalText.h"
#include "MessageService.h"
#include "ProcedurePattern.h"
#include "QuendleProclib.h"
#include "DataModFixture.h"
#include "StatusLine.h"
#include "Application.h"

#include <QLocale>
#include <QWidget>
#include <QTest>
#include <memory>

// The tests share one data module and one set of rows, both made in initTestCase. A loader takes
// its key from a global such as SelectedGuestNo or DocBillNo, reads the row and fills the Doc
// globals, which the tests then compare. Those globals keep their values between tests, so a test
// sets its keys before it calls a loader. Numbers ending in 999999 belong to no row and stand for
// a record deleted in the meantime.
class TestDocFields : public QObject, public TDataModFixture {
    Q_OBJECT


    void setCompany(const QString& add1, const QString& add2, const QString& city, const QString& post,
                    const QString& county, const QString& country)
    {
        // The update has no WHERE clause and so changes whatever rows QN_COMPANY holds. The blanks
        // around the owner's name and bank name are deliberate: the loader keeps the one after
        // "Harbour Inn " but trims those around "Harbour Bank".
        exec("UPDATE QN_COMPANY SET CompName = :PName, CompOwnerName = 'J. Trelawny', CompAdd1 = :PAdd1, CompAdd2 = :PAdd2, "
             "CompCity = :PCity, CompPostCode = :PPost, CompCounty = :PCounty, CompCountry = :PCountry, CompPhone = '0123', "
             "CompBankName = ' Harbour Bank ', CompGps = '50.1 N'",
             {{"PName", "Harbour Inn "}, {"PAdd1", add1}, {"PAdd2", add2}, {"PCity", city}, {"PPost", post},
              {"PCounty", county}, {"PCountry", country}});
    }

    // Guests differ only in number, surname, second address line and county. The title,
    // nationality and type ids are fixed and must match the lookup rows that initTestCase inserts
    // first.
    void addGuest(const QString& no, const QString& surname, const QString& add2, const QString& county)
    {
        exec("INSERT INTO qn_GUESTS (GuestNo, GuestFirstName, GuestSurname, GuestTitleID, GuestNatID, GuestTypeID, GuestAdd1, "
             "GuestAdd2, GuestPostCode, GuestCity, GuestState, GuestCountry, GuestSince) "
             "VALUES (:PNo, 'Ann', :PSurname, '{T-MS}', '{N-IE}', '{G-LEI}', '4 Mill Lane', :PAdd2, 'D02', 'Dublin', :PCounty, "
             "'Ireland', :PSince)",
             {{"PNo", no}, {"PSurname", surname}, {"PAdd2", add2}, {"PCounty", county},
              {"PSince", QDateTime(QDate(2026, 1, 2), QTime(0, 0))}});
    }

private slots:
    // Fills the database once for the whole class. Changing a row here affects several tests,
    // because they compare the loaded texts literally.
    void initTestCase()
    {
        QN_REQUIRE_BACKEND();
        // Amount texts depend on the locale. This one gives the comma and point in "1,234.50",
        // whatever the machine is set to.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        AssignGlobalTexts();
        openDataMod();
        exec("INSERT INTO qn_GuestTitle (GuestTitleID, GuestTitleDesc) VALUES ('{T-MS}', 'Ms')");
        exec("INSERT INTO qn_GuestNation (GuestNatID, GuestNatDesc) VALUES ('{N-IE}', 'Irish')");
        exec("INSERT INTO qn_GuestType (GuestTypeID, GuestTypeDesc) VALUES ('{G-LEI}', 'Leisure')");
        // The first guest has a second address line and a county and the second has neither, so a
        // value left over from the first shows up when the second is loaded.
        addGuest("QN-000001", "Byrne", "Flat 2", "Leinster");
        addGuest("QN-000002", "Walsh", "", "");
        exec("INSERT INTO qn_RESERVA (ResvNo, ResvGuestNoFK, ResvStatus, ResvQuoteIdFK, ResvDate) "
             "VALUES ('RV-000001', 'QN-000001', 'Confirmed', 'QT-000004', :PDate)",
             {{"PDate", QDateTime(QDate(2026, 1, 2), QTime(0, 0))}});
        exec("INSERT INTO qn_PAYMETHOD (PayMethodID, PayMethodDesc) VALUES ('{PM-CARD}', 'Credit Card')");
        exec("INSERT INTO qn_CreditCard (CardTypeID, CardTypeDesc) VALUES ('{CT-VISA}', 'Visa')");
        // The card number is stored in full here, since masking is the loader's work. The method
        // and card type are stored as ids, and their descriptions come from the lookup tables.
        exec("INSERT INTO qn_PAYMENT (PayNo, PayDate, PayResvNoFK, PayGuestNoFK, PayMethodIdFK, PayCardTypeIdFK, PayAmount, "
             "PayCreditCardNo, PayComments, PayStatus) VALUES ('PAY-000001', :PDate, 'RV-000001', 'QN-000001', '{PM-CARD}', "
             "'{CT-VISA}', 1234.5, '4111111111111111', 'deposit', 'Allocated')",
             {{"PDate", QDateTime(QDate(2026, 1, 2), QTime(0, 0))}});
        // The bill holds its own copy of the name and address. Its card number differs from the
        // payment's, so a number taken from the wrong record would be noticed.
        exec("INSERT INTO qn_BILLHEADER (BillNo, BillResvNoFK, BillType, BillGuestNoFK, BillGuestName, BillAdd1, BillAdd2, "
             "BillTown, BillPostCode, BillCounty, BillCountry, BillStatus, BillPayMethodFK, BillPayCardTypeFK, BillCreditCardNo, "
             "BillPayComments) VALUES ('BL-000001', 'RV-000001', 'RSV', 'QN-000001', 'Ms Byrne', '4 Mill Lane', 'Flat 2', "
             "'Dublin', 'D02', 'Leinster', 'Ireland', 'Open', '{PM-CARD}', '{CT-VISA}', '5500000000000004', 'on account')");
        // The line carries the payment number in its description, which ties it to PAY-000001. The
        // amount is stored as a negative credit, while the loader hands out 300.
        exec("INSERT INTO QN_BILLLINES (BillLineID, BillLineBillNo, BillLineServDesc, BillLineTotalAmount, BillLineDC) "
             "VALUES ('{L1}', 'BL-000001', 'PAY-000001', -300, 'C')");
        // The dates 2 January and 1 February are chosen so that swapping day and month gives a
        // different text: "02/01/2026" would become "01/02/2026".
        exec("INSERT INTO QN_QUOTES (QuoteId, QuoteReference, QuoteDate, QuoteName, QuoteSurname, QuoteCity, QuoteStatus, "
             "QuoteValidity, QuoteForexIndicator) VALUES ('QT-000004', 'Wedding', :PDate, 'Ann', 'Byrne', 'Dublin', 'Open', "
             ":PValid, 'N')",
             {{"PDate", QDateTime(QDate(2026, 1, 2), QTime(0, 0))}, {"PValid", QDateTime(QDate(2026, 2, 1), QTime(0, 0))}});
        exec("UPDATE QN_PARAMS SET ParmLetHeadInd = 'S', ParmImageLogoName = 'logo.bmp', ParamTaxIn = 'N'");
    }
    void cleanupTestCase()
    {
        closeDataMod();
    }

    void companyAddressLines_data()
    {
        QTest::addColumn<QStringList>("parts"); // add1, add2, city, post code, county, country
        QTest::addColumn<QString>("line1");
        QTest::addColumn<QString>("line2");
        QTest::newRow("all set") << QStringList{"1 Quay Rd", "Harbour", "Porth", "7701", "Cornwall", "UK"}
                                 << "1 Quay Rd, Harbour, Porth" << "7701, Cornwall, UK";
        QTest::newRow("only the first parts") << QStringList{"1 Quay Rd", "", "", "7701", "", ""} << "1 Quay Rd" << "7701";
        QTest::newRow("first part empty") << QStringList{"", "", "Porth", "", "", "UK"} << ", Porth" << ", UK";
    }
    void companyAddressLines()
    {
        QFETCH(QStringList, parts);
        QFETCH(QString, line1);
        QFETCH(QString, line2);
        setCompany(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
        ReadCompanyDetails();
        QCOMPARE(DocCompAddressLine1, line1);
        QCOMPARE(DocCompAddressLine2, line2);
        QCOMPARE(DocCompName, QString("Harbour Inn ")); // the names and numbers as stored
        // The stored value is " Harbour Bank ", so this shows that the bank name is trimmed while
        // the company name above is not.
        QCOMPARE(DocCompBankName, QString("Harbour Bank"));
        QCOMPARE(DocCompGPS, QString("50.1 N"));
        QCOMPARE(DocLetterHeadInd, QString("S"));
        QCOMPARE(DocLogoFileName, QString("logo.bmp"));
        QCOMPARE(DocTaxInclusive, QString("N"));
    }

    // Another desk's change shows on the next document.
    void theOrganisationIsReadAsStoredNow()
    {
        setCompany("1 Quay Rd", "", "", "", "", "");
        ReadCompanyDetails();
        // The rows are changed behind the loader's back. A loader that kept its first result would
        // still return the phone number "0123".
        exec("UPDATE QN_COMPANY SET CompPhone = '0999', CompAdd1 = '9 New Street'");
        exec("UPDATE QN_PARAMS SET ParmLetHeadInd = 'P'");
        ReadCompanyDetails();
        QCOMPARE(DocCompPhone, QString("0999"));
        QCOMPARE(DocCompAddressLine1, QString("9 New Street"));
        QCOMPARE(DocLetterHeadInd, QString("P"));
        // Puts back the value from initTestCase, which companyAddressLines compares.
        exec("UPDATE QN_PARAMS SET ParmLetHeadInd = 'S'");
    }

    void guestAddress()
    {
        SelectedGuestNo = "QN-000001";
        ReadGuestAddress();
        QCOMPARE(DocAddresseeName, QString("Ms Byrne"));
        QCOMPARE(DocAddressLine1, QString("4 Mill Lane   Flat 2"));
        QCOMPARE(DocAddressLine2, QString("D02 Dublin"));
        QCOMPARE(DocCounty, QString("Leinster"));
        SelectedGuestNo = "QN-000002";
        ReadGuestAddress();
        QCOMPARE(DocAddressLine1, QString("4 Mill Lane   ")); // the three blanks stay
    }

    // A second document's loader leaves nothing of the first one's values, also when its row is missing.
    void aSecondDocumentShowsNoneOfTheFirst()
    {
        // The full guest is loaded first so that there are values to be left behind. Without this
        // step the empty fields below would prove nothing.
        SelectedGuestNo = "QN-000001";
        ReadGuestAddress();
        SelectedGuestNo = "QN-000002";
        ReadGuestAddress();
        QCOMPARE(DocAdd2, QString());
        QCOMPARE(DocCounty, QString());
        QCOMPARE(DocGuestSurname, QString("Walsh"));
        {
            // The inner block ends this script before the next one starts, so the guest warning is
            // counted here and is not part of the list compared at the end.
            TMessageScript messages;
            QWidget editor;
            editor.setObjectName("frmNewReservation");
            SelectedGuestNo = "QN-999999";
            // A missing guest must do three things: return false, show one warning and empty the
            // fields that still held Walsh.
            QVERIFY(!ReadGuestAddress());
            QCOMPARE(messages.Shown().size(), 1);
            QCOMPARE(messages.Shown()[0].Caption, QString("Guest not found"));
            QCOMPARE(messages.Shown()[0].Icon, TMessageIcon::Warning);
            QCOMPARE(messages.Shown()[0].Text, MsgGuestNotFound);
            QCOMPARE(DocGuestSurname, QString());
            QCOMPARE(DocAddresseeName, QString());
        }
        // A reservation that exists is read first, again to fill the fields that the missing one
        // has to clear.
        SelectedResvNo = "RV-000001";
        ReadReservationSummary();
        QCOMPARE(DocResvQuoteId, QString("QT-000004"));
        QCOMPARE(DocResvStatus, QString("Confirmed"));
        TMessageScript messages;
        const QString gone = " was not found: it may have been deleted at another desk.";
        SelectedResvNo = "RV-999999";
        QVERIFY(!ReadReservationSummary());
        QCOMPARE(DocResvNo, QString());
        QCOMPARE(DocResvQuoteId, QString());
        // The bill loader takes its key from DocBillNo, itself one of the Doc fields, so it has to
        // be set before each call.
        DocBillNo = "BL-000001";
        ReadBillHeaderDetails();
        QCOMPARE(DocCountry, QString("Ireland"));
        DocBillNo = "BL-999999";
        QVERIFY(!ReadBillHeaderDetails());
        QCOMPARE(DocAddresseeName, QString());
        QCOMPARE(DocCountry, QString());
        QCOMPARE(DocCardNo, QString());
        QCOMPARE(DocPayMethodDesc, QString());
        // One script covers both failed reads, so the list also proves their order and that
        // neither told its failure twice.
        QCOMPARE(messages.Texts(), (QStringList{"Reservation RV-999999" + gone, "Bill BL-999999" + gone}));
    }

    void paymentFieldsWithAMaskedCard()
    {
        // The recorder has to exist before the loader runs, because the success text is sent to
        // the status line during the read.
        TStatusRecorder status;
        RegCurrency = "R";
        SelectedPayNo = "PAY-000001";
        ReadPaymentDetails();
        QCOMPARE(DocPayMethodDesc, QString("Credit Card"));
        // Of the 16 digits, the first 12 become stars and the last four stay readable.
        QCOMPARE(DocCardNo, QString("************1111"));
        QCOMPARE(DocCardTypeDesc, QString("Visa"));
        QCOMPARE(DocPayComments, QString("deposit"));
        QCOMPARE(DocAmount, 1234.5);
        QCOMPARE(DocAmountText, QString("R 1,234.50"));
        QCOMPARE(status.Simple, QString("Success - Payment Number PAY-000001 Fetched."));
        // The amount is padded on the left to eight characters after "R ": "1,234.50" fills them
        // exactly, while "5.00" gets four extra blanks, so that amounts line up in a column.
        QCOMPARE(DocAmountTextOf(5), QString("R     5.00"));

        // Runs on the same SelectedPayNo and replaces the payment's amount with that of its bill
        // line, turning the stored -300 into 300. It also sets DocBillNo to the bill the line
        // belongs to.
        ReadPaymentBillLine();
        QCOMPARE(DocAmount, 300.0);
        QCOMPARE(DocBillNo, QString("BL-000001"));
        QCOMPARE(DocAmountText, QString("R   300.00"));

        SelectedPayNo = "PAY-999999";
        TMessageScript messages;
        QVERIFY(!ReadPaymentDetails());
        QCOMPARE(DocCardNo, QString());
        QCOMPARE(DocCardTypeDesc, QString());
        // The amount text must be empty after a failed read, not a formatted zero that could be
        // printed as a real amount.
        QCOMPARE(DocAmountText, QString());
        QCOMPARE(status.Simple, QString("Failure - by Payment Fetch PAY-999999"));
        QCOMPARE(messages.Texts(), QStringList{"Payment PAY-999999 was not found: it may have been deleted at another desk."});
    }

    void billHeaderFields()
    {
        DocBillNo = "BL-000001";
        // A different bill number is planted here. The loader must go by DocBillNo, and the last
        // check shows that it empties SelectedBillNo.
        SelectedBillNo = "BL-000777";
        ReadBillHeaderDetails();
        QCOMPARE(DocAddresseeName, QString("Ms Byrne"));
        // The bill joins the address parts with a comma, unlike the three blanks used for a guest.
        QCOMPARE(DocAddressLine1, QString("4 Mill Lane, Flat 2"));
        QCOMPARE(DocAddressLine2, QString("D02 Dublin"));
        QCOMPARE(DocCardNo, QString("************0004"));
        QCOMPARE(DocCardTypeDesc, QString("Visa"));
        QCOMPARE(DocPayMethodDesc, QString("Credit Card"));
        QCOMPARE(DocPayComments, QString("on account"));
        QCOMPARE(SelectedBillNo, QString());
    }

    void quoteFields()
    {
        // The loader formats dates with this setting, so it is fixed before the read.
        RegShortDate = "dd/MM/yyyy";
        SelectedQuoteId = "QT-000004";
        ReadQuoteDetails();
        QCOMPARE(DocQuoteId, QString("QT-000004"));
        QCOMPARE(DocQuoteReference, QString("Wedding"));
        QCOMPARE(DocQuoteDate, QString("02/01/2026"));
        QCOMPARE(DocQuoteValidity, QString("01/02/2026"));
        QCOMPARE(DocQuoteSurname, QString("Byrne"));
        QCOMPARE(DocQuoteForexIndicator, QString("N"));
        SelectedQuoteId = "QT-999999";
        TMessageScript messages;
        TStatusRecorder status;
        QVERIFY(!ReadQuoteDetails());
        QCOMPARE(DocQuoteId, QString());
        QCOMPARE(DocQuoteCity, QString());
        QCOMPARE(messages.Texts(), QStringList{"Quotation QT-999999 was not found: it may have been deleted at another desk."});
        // The quotation's failure goes to the first panel of the status line, while the payment's
        // goes to its simple text. The trailing blank is part of the text.
        QCOMPARE(status.Panel[0], QString("Failure - QT-999999 not found "));
    }
    // A reader whose table is gone (renamed away by the test) tells it once, lets nothing escape to
    // the exception report, leaves its fields empty and says it did not read, so that no document
    // prints them.
    void aReaderWhoseTableIsGoneReadsNothing_data()
    {
        // An empty prefix matches any text, so for those rows only the number and form of the
        // message are checked. Where emptied is false, the table that is gone is a side lookup:
        // the reader's own fields may stay filled, but it must still return false.
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("emptied"); // the reader's own row was not read
        QTest::newRow("organisation") << "company" << "QN_COMPANY" << "Problem while reading the organisation. Details: " << true;
        QTest::newRow("guest address") << "guest" << "qn_GUESTS" << "" << true;
        QTest::newRow("reservation summary") << "reservation" << "qn_RESERVA" << "" << true;
        QTest::newRow("payment details") << "payment" << "qn_PAYMETHOD" << "Problem by Payment No. Fetch. Details: " << true;
        QTest::newRow("payment's card type") << "payment" << "qn_CreditCard" << "" << false;
        QTest::newRow("payment bill line") << "payment line" << "QN_BILLLINES" << "" << true;
        QTest::newRow("bill header") << "bill" << "qn_BILLHEADER" << "Problem while fetching Bill Header. Details: " << true;
        QTest::newRow("bill's pay method") << "bill" << "qn_PAYMETHOD" << "" << false;
        QTest::newRow("quotation") << "quote" << "QN_QUOTES" << "" << true;
    }
    // Reads once with the table in place, renames it away, reads again under RunGuarded and
    // renames it back. The keys are set anew for each row, since a reader may change the globals.
    void aReaderWhoseTableIsGoneReadsNothing()
    {
        QFETCH(QString, reader);
        QFETCH(QString, table);
        QFETCH(QString, prefix);
        QFETCH(bool, emptied);
        setCompany("1 Quay Rd", "", "Porth", "7701", "", "UK");
        SelectedGuestNo = "QN-000001";
        SelectedResvNo = "RV-000001";
        SelectedPayNo = "PAY-000001";
        SelectedQuoteId = "QT-000004";
        DocBillNo = "BL-000001";
        // Maps the name in the data row to its loader. A new reader needs an entry here and in the
        // field map below.
        const QHash<QString, std::function<bool()>> readers = {
            {"company", [] { return ReadCompanyDetails(); }},
            {"guest", [] { return ReadGuestAddress(); }},
            {"reservation", [] { return ReadReservationSummary(); }},
            {"payment", [] { return ReadPaymentDetails(); }},
            {"payment line", [] { return ReadPaymentBillLine(); }},
            {"bill", [] { return ReadBillHeaderDetails(); }},
            {"quote", [] { return ReadQuoteDetails(); }}};
        // One field for each reader that is filled after a good read and so shows whether the
        // failed read emptied it.
        const QHash<QString, QString*> field = {{"company", &DocCompName},         {"guest", &DocGuestSurname},
                                                {"reservation", &DocResvNo},       {"payment", &DocAmountText},
                                                {"payment line", &DocAmountText},  {"bill", &DocAddresseeName},
                                                {"quote", &DocQuoteId}};
        // The first read must succeed and fill the field, or an empty field after the second read
        // would say nothing.
        QVERIFY(readers.value(reader)());
        QVERIFY2(!field.value(reader)->isEmpty(), qPrintable(reader));
        // The key is set again so that the second read asks for the same bill, whatever the first
        // one left in DocBillNo.
        if (reader == "bill")
            DocBillNo = "BL-000001";
        exec("ALTER TABLE " + table + " RENAME TO QN_AWAY");
        TMessageScript script;
        // Starts as true, so the later check for false can only be met by the reader's own return
        // value.
        bool read = true;
        const bool escaped = !RunGuarded([&] { read = readers.value(reader)(); });
        // The table gets its name back before the first check. A failed check returns at once and
        // would otherwise leave the later rows without the table.
        exec("ALTER TABLE QN_AWAY RENAME TO " + table);
        QVERIFY(!escaped);
        QCOMPARE(script.Texts().size(), 1);
        // The Report form belongs to exceptions that escape, so the message must have come from
        // the reader's own handling.
        QVERIFY(script.Shown()[0].Form != TMessageForm::Report);
        QVERIFY2(script.Texts()[0].startsWith(prefix), qPrintable(script.Texts()[0]));
        QVERIFY(!read);
        if (emptied)
            QVERIFY2(field.value(reader)->isEmpty(), qPrintable(*field.value(reader)));
    }
};

// One test creates a QWidget, which needs the application object this main provides. The GUI-less
// main would not do.
QTEST_MAIN(TestDocFields)
#include "tst_docfields.moc"
