-- Contents of a new database on the front-office side: the five document counters, the status
-- lookup lists offered by the explorer's searches, and the two system letter templates.

INSERT INTO qn_Sequence (SeqNoID, SeqLast, SeqDate, SeqMax) VALUES ('QNST', 0, NULL, 999999);
INSERT INTO qn_Sequence (SeqNoID, SeqLast, SeqDate, SeqMax) VALUES ('RSV', 0, NULL, 999999);
INSERT INTO qn_Sequence (SeqNoID, SeqLast, SeqDate, SeqMax) VALUES ('BILL', 0, NULL, 999999);
INSERT INTO qn_Sequence (SeqNoID, SeqLast, SeqDate, SeqMax) VALUES ('PYMT', 0, NULL, 999999);
INSERT INTO qn_Sequence (SeqNoID, SeqLast, SeqDate, SeqMax) VALUES ('QNQT', 0, NULL, 999999);

INSERT INTO QN_RESVSTATUSLOOOKUP (ResStatusIDLK, ResStatusLKDesc) VALUES ('Provisional', 'Provisional');
INSERT INTO QN_RESVSTATUSLOOOKUP (ResStatusIDLK, ResStatusLKDesc) VALUES ('Confirmed', 'Confirmed');
INSERT INTO QN_RESVSTATUSLOOOKUP (ResStatusIDLK, ResStatusLKDesc) VALUES ('Checked-In', 'Checked-In');
INSERT INTO QN_RESVSTATUSLOOOKUP (ResStatusIDLK, ResStatusLKDesc) VALUES ('Checked-Out', 'Checked-Out');
INSERT INTO QN_RESVSTATUSLOOOKUP (ResStatusIDLK, ResStatusLKDesc) VALUES ('Cancelled', 'Cancelled');

INSERT INTO QN_BILLSTATUSLOOKUP (BillStatusID, BillStatusDesc) VALUES ('Open', 'Open');
INSERT INTO QN_BILLSTATUSLOOKUP (BillStatusID, BillStatusDesc) VALUES ('Paid', 'Paid');
INSERT INTO QN_BILLSTATUSLOOKUP (BillStatusID, BillStatusDesc) VALUES ('Cancelled', 'Cancelled');

INSERT INTO QN_PAYSTATUSLOOKUP (PayStatusID, PayStatusDesc) VALUES ('Unallocated', 'Unallocated');
INSERT INTO QN_PAYSTATUSLOOKUP (PayStatusID, PayStatusDesc) VALUES ('Allocated', 'Allocated');
INSERT INTO QN_PAYSTATUSLOOKUP (PayStatusID, PayStatusDesc) VALUES ('Refund', 'Refund');

INSERT INTO QN_QUOTESTATUS (QuoteStatusID, QuoteStatusDesc) VALUES ('Open', 'Open');
INSERT INTO QN_QUOTESTATUS (QuoteStatusID, QuoteStatusDesc) VALUES ('Closed', 'Closed');
INSERT INTO QN_QUOTESTATUS (QuoteStatusID, QuoteStatusDesc) VALUES ('Cancelled', 'Cancelled');
INSERT INTO QN_QUOTESTATUS (QuoteStatusID, QuoteStatusDesc) VALUES ('Rejected', 'Rejected');

-- The confirmation letter printed with a booking confirmation and sent as its e-mail (so it points to
-- nothing that only the printed page has), and the to-do list's text.
INSERT INTO qn_LETTERS (LetID, LetSubject, LetSalu, LetText, LetEmailText, LetDateTime) VALUES (
    'RVCONF', 'Reservation confirmation', 'Dear',
    'Thank you for choosing to stay with us. We are pleased to confirm your reservation.

Please check the dates, the rooms and the number of guests of your booking, and let us know at once if anything needs to be changed. Our check-in time is from 14:00 and rooms are to be vacated by 10:00 on the day of departure.

We look forward to welcoming you.', 'Y', NULL);
INSERT INTO qn_LETTERS (LetID, LetSubject, LetSalu, LetText, LetEmailText, LetDateTime) VALUES (
    'TODO', 'To-do list', '', '', 'N', NULL);
