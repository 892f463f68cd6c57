#pragma once
#include <QString>

// One message per send over SMTP (libcurl). Results keep the numbers of the desktop mail interface the
// program used before (0 = sent, 1 = cancelled, 3 = logon, 14 = recipient, 23 = network, ...), so the
// texts of MailErrorText stay what clerks know.

enum class TMailSecurity { None, StartTls, Tls };

struct TMailSettings {
    QString Host;
    int Port = 0; // 0: the usual port of the security (25, 587, 465)
    TMailSecurity Security = TMailSecurity::StartTls;
    QString User; // empty: no login
    QString Password;
    QString CaFile; // empty: the system's certificate store
    int TimeoutSeconds = 30;
};

struct TMailMessage {
    QString Receiver;
    QString Sender;
    QString Subject; // empty is sent as "<Unspecified Subject>"
    QString Body;
    QString Attachment; // a file sent with the message; empty for none
};

inline constexpr int kMailSent = 0;
inline constexpr int kMailCancelled = 1;
inline constexpr int kMailFailure = 2;
inline constexpr int kMailLogonFailure = 3;
inline constexpr int kMailAttachmentNotFound = 11;
inline constexpr int kMailAttachmentUnreadable = 12;
inline constexpr int kMailUnknownRecipient = 14;
inline constexpr int kMailNetworkFailure = 23;
inline constexpr int kMailInvalidFields = 24;
inline constexpr int kMailInvalidRecipients = 25;

int UsualMailPort(TMailSecurity security);

// The text of a result code ("Unknown Error Code: 7" for a number without one).
QString MailErrorText(int code);

// Why a message cannot be sent as it stands, whoever asks to send it: "The receivers e-mail address
// is not specified", "The senders e-mail address is not specified", "No message was entered" (the
// first that holds; blanks alone are nothing), or empty.
QString MailInputFault(const TMailMessage& message);

// Refuses (24, 25) before anything is sent: a missing receiver (25), sender or message (24), with
// MailInputFault's reason as detail; CR or LF in an address or the subject, a receiver or sender that
// is not one plain address; an attachment that is missing (11) or cannot be read (12). detail, when
// given, receives what the server or libcurl said on a failure (never the password).
int SendMail(const TMailSettings& settings, const TMailMessage& message, QString* detail = nullptr);

// The message as it goes on the wire (headers, UTF-8 body in base64, the attachment's bytes as a
// second part when the message names one).
QByteArray ComposeMail(const TMailMessage& message, const QByteArray& attachment = QByteArray());
