/*
 * Sends one message over SMTP through a libcurl that is bound at run time. SendMail checks the
 * fields, reads the attachment into memory and only then loads the library, so a message refused
 * by these checks opens no connection. ComposeMail builds the whole text, which libcurl pulls in
 * pieces through readPayload. codeOf then turns libcurl's result and error text into one of the
 * kMail numbers. Sends share the function table that loadCurl fills.
 */
#include "MailSender.h"
#include "LateLibrary.h"
#include "DeskClock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <curl/curl.h>

namespace {

// libcurl and the TLS and protocol libraries behind it are loaded when the first message is sent,
// not at every start of the program.
struct TCurl {
    // decltype does not evaluate its operand, so these pointers take their types from the curl
    // header without linking the program to the library.
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_perform) easyPerform = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// Null when the library cannot be loaded.
const TCurl* loadCurl()
{
    // The initialiser runs once, even when several threads arrive together, and its result is
    // kept: a failed load is not tried again.
    static const TCurl curl = [] {
        TCurl c;
        TLateLibrary lib(QStringLiteral("curl"), 4);
        lib.Resolve(c.globalInit, "curl_global_init");
        lib.Resolve(c.easyInit, "curl_easy_init");
        lib.Resolve(c.easySetopt, "curl_easy_setopt");
        lib.Resolve(c.easyPerform, "curl_easy_perform");
        lib.Resolve(c.easyCleanup, "curl_easy_cleanup");
        lib.Resolve(c.easyStrerror, "curl_easy_strerror");
        lib.Resolve(c.slistAppend, "curl_slist_append");
        lib.Resolve(c.slistFreeAll, "curl_slist_free_all");
        // curl_global_init must succeed before the other functions are used, and it is called only
        // when Complete() holds. A null easyInit marks the whole table as unusable.
        if (!lib.Complete() || c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            c.easyInit = nullptr;
        return c;
    }();
    return curl.easyInit ? &curl : nullptr;
}

bool holdsLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\r')) || s.contains(QLatin1Char('\n'));
}

// One address as the envelope takes it: no blanks, brackets, quotes or lists.
bool isPlainAddress(const QString& s)
{
    // Both halves exclude @, so exactly one may occur, and neither half may be empty. No dot is
    // asked for, so a bare host name passes.
    static const QRegularExpression re(QStringLiteral(R"(^[^\s<>@,;:"()\[\]\\]+@[^\s<>@,;:"()\[\]\\]+$)"));
    return re.match(s).hasMatch();
}

// Wraps at 76 characters, the most MIME allows on an encoded line: 100 bytes give 136 characters,
// so lines of 76 and 60. The last line ends in CRLF too, which lets ComposeMail put a boundary
// straight after it.
QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray b64 = data.toBase64();
    QByteArray out;
    for (qsizetype i = 0; i < b64.size(); i += 76)
        out += b64.mid(i, 76) + "\r\n";
    return out;
}

// RFC 2047 encoded words of at most 45 bytes each, never splitting a character.
QByteArray encodeHeaderText(const QString& text)
{
    // Printable ASCII goes out as it is, but only up to 900 characters, to stay below the 998 a
    // mail line may hold.
    bool plain = text.size() <= 900;
    for (QChar c : text)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    // Text that itself holds =? is encoded too, or a mail reader could take it for an encoded
    // word.
    if (plain && !text.contains(QLatin1String("=?")))
        return text.toLatin1();
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        // Each further word starts a folded line; readers drop the blank between two encoded
        // words, so the text joins up without a gap.
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray ch = text.mid(i, n).toUtf8();
        i += n - 1;
        // 45 bytes become 60 base64 characters, 72 with the 12 around them, within the 75 allowed.
        // Twenty characters of 3 bytes each give one word of 15 and one of 5.
        if (chunk.size() + ch.size() > 45)
            flush();
        chunk += ch;
    }
    flush();
    return out;
}

struct TPayload {
    QByteArray data;
    qsizetype offset = 0;
};

// Copies the smaller of the room offered and what is left, and moves offset on: 150 bytes with
// room for 100 go as 100, then 50. A return of 0 tells libcurl the message has ended.
size_t readPayload(char* buffer, size_t size, size_t count, void* user)
{
    auto* p = static_cast<TPayload*>(user);
    const size_t room = size * count;
    const size_t left = size_t(p->data.size() - p->offset);
    const size_t n = qMin(room, left);
    memcpy(buffer, p->data.constData() + p->offset, n);
    p->offset += qsizetype(n);
    return n;
}

// CURLE_SEND_ERROR covers both a command the server refused and a broken connection, so the start
// of libcurl's error text, passed as detail, decides between them.
int codeOf(CURLcode rc, const QString& detail)
{
    switch (rc) {
    case CURLE_OK:
        return kMailSent;
    case CURLE_LOGIN_DENIED:
        return kMailLogonFailure;
    case CURLE_SEND_ERROR:
        if (detail.startsWith(QLatin1String("RCPT failed")))
            return kMailUnknownRecipient;
        // Must come before the general MAIL test, which matches this text too and would report a
        // plain failure.
        if (detail.startsWith(QLatin1String("MAIL failed: 530")))
            return kMailLogonFailure; // the server wants a login first
        if (detail.startsWith(QLatin1String("MAIL failed")))
            return kMailFailure;
        return kMailNetworkFailure;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_WEIRD_SERVER_REPLY:
        return kMailNetworkFailure;
    default:
        return kMailFailure;
    }
}

} // namespace

int UsualMailPort(TMailSecurity security)
{
    switch (security) {
    case TMailSecurity::None:
        return 25;
    case TMailSecurity::StartTls:
        return 587;
    case TMailSecurity::Tls:
        return 465;
    }
    return 25;
}

QString MailErrorText(int code)
{
    static const QHash<int, QString> texts{
        {1, QStringLiteral("User cancelled request")},    {2, QStringLiteral("General MAPI failure")},
        {3, QStringLiteral("Logon failure")},             {4, QStringLiteral("Disk full")},
        {5, QStringLiteral("Insufficient memory")},       {6, QStringLiteral("Access denied")},
        {8, QStringLiteral("Too many sessions")},         {9, QStringLiteral("Too many files open")},
        {10, QStringLiteral("Too many recipients")},      {11, QStringLiteral("Attachment not found")},
        {12, QStringLiteral("Failed to open attachment")}, {13, QStringLiteral("Failed to write attachment")},
        {14, QStringLiteral("Unknown recipient")},        {15, QStringLiteral("Invalid recipient type")},
        {16, QStringLiteral("No messages")},              {17, QStringLiteral("Invalid message")},
        {18, QStringLiteral("Text too large.")},          {19, QStringLiteral("Invalid session")},
        {20, QStringLiteral("Type not supported")},       {21, QStringLiteral("Ambiguous recipient")},
        {22, QStringLiteral("Message in use")},           {23, QStringLiteral("Network failure")},
        {24, QStringLiteral("Invalid edit fields")},      {25, QStringLiteral("Invalid recipients")},
        {26, QStringLiteral("MAPI Not supported")},
    };
    return texts.value(code, QStringLiteral("Unknown Error Code: ") + QString::number(code));
}

// Sender and Receiver enter the headers as they stand, so the caller must keep line breaks out of
// them, as SendMail does. The attachment bytes are used only when message.Attachment names a file.
QByteArray ComposeMail(const TMailMessage& message, const QByteArray& attachment)
{
    const QString subject = message.Subject.isEmpty() ? QStringLiteral("<Unspecified Subject>") : message.Subject;
    const QString domain = message.Sender.section(QLatin1Char('@'), -1);
    QString body = message.Body;
    // Brings all line ends to LF first and then to CRLF. The pair must be replaced before the lone
    // CR, or one CRLF would turn into two line breaks.
    body.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));

    QByteArray m;
    m += "Date: " + DeskNow().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: " + message.Sender.toUtf8() + "\r\n";
    m += "To: " + message.Receiver.toUtf8() + "\r\n";
    m += "Subject: " + encodeHeaderText(subject) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + "@" + domain.toUtf8() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    const QByteArray text = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
                            + base64Lines(body.toUtf8());
    if (message.Attachment.isEmpty())
        return m + text;
    // The underscore is not in the base64 alphabet, so no line of an encoded part can be mistaken
    // for the boundary.
    const QByteArray boundary = "=_" + QUuid::createUuid().toString(QUuid::Id128).toLatin1();
    QString name = QFileInfo(message.Attachment).fileName();
    name.remove(QLatin1Char('"')).remove(QLatin1Char('\\'));
    m += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
    m += "--" + boundary + "\r\n" + text;
    m += "--" + boundary + "\r\n";
    m += "Content-Type: application/octet-stream\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Content-Disposition: attachment; filename=\"" + encodeHeaderText(name) + "\"\r\n\r\n";
    m += base64Lines(attachment);
    m += "--" + boundary + "--\r\n";
    return m;
}

// The receiver must stay the first test: SendMail picks its code by testing the receiver again,
// and text and code would disagree when several fields are blank.
QString MailInputFault(const TMailMessage& message)
{
    if (message.Receiver.trimmed().isEmpty())
        return QStringLiteral("The receivers e-mail address is not specified");
    if (message.Sender.trimmed().isEmpty())
        return QStringLiteral("The senders e-mail address is not specified");
    if (message.Body.trimmed().isEmpty())
        return QStringLiteral("No message was entered");
    return QString();
}

int SendMail(const TMailSettings& settings, const TMailMessage& message, QString* detail)
{
    auto tell = [detail](const QString& text) {
        if (detail)
            *detail = text;
    };
    tell(QString());
    if (const QString fault = MailInputFault(message); !fault.isEmpty()) {
        tell(fault);
        return message.Receiver.trimmed().isEmpty() ? kMailInvalidRecipients : kMailInvalidFields;
    }
    // A line break would let a typed text add headers or envelope commands of its own.
    if (holdsLineBreak(message.Receiver) || holdsLineBreak(message.Sender) || holdsLineBreak(message.Subject)) {
        tell(QStringLiteral("a line break in an address or the subject"));
        return kMailInvalidFields;
    }
    const QString receiver = message.Receiver.trimmed();
    const QString sender = message.Sender.trimmed();
    if (!isPlainAddress(receiver)) {
        tell(QStringLiteral("the receiver is not one e-mail address"));
        return kMailInvalidRecipients;
    }
    if (!isPlainAddress(sender)) {
        tell(QStringLiteral("the sender is not one e-mail address"));
        return kMailInvalidFields;
    }
    if (settings.Host.trimmed().isEmpty()) {
        tell(QStringLiteral("no mail server is set"));
        return kMailNetworkFailure;
    }

    QByteArray attachment;
    if (!message.Attachment.isEmpty()) {
        QFile f(message.Attachment);
        if (!f.exists()) {
            tell(message.Attachment);
            return kMailAttachmentNotFound;
        }
        if (!f.open(QIODevice::ReadOnly)) {
            tell(f.errorString());
            return kMailAttachmentUnreadable;
        }
        attachment = f.readAll();
    }

    const TCurl* api = loadCurl();
    if (!api) {
        tell(QStringLiteral("the mail library (libcurl) cannot be loaded"));
        return kMailFailure;
    }
    CURL* curl = api->easyInit();
    if (!curl)
        return kMailFailure;
    const TMailMessage sent{receiver, sender, message.Subject, message.Body, message.Attachment};
    TPayload payload{ComposeMail(sent, attachment)};
    QString host = settings.Host.trimmed();
    // The brackets keep the address's colons apart from the one before the port: ::1 becomes
    // [::1]. A port therefore belongs in Port, not in Host.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        host = QLatin1Char('[') + host + QLatin1Char(']'); // an IPv6 address
    const int port = settings.Port > 0 ? settings.Port : UsualMailPort(settings.Security);
    // smtps speaks TLS from the start; smtp begins in clear and is upgraded for StartTls by
    // CURLOPT_USE_SSL below. StartTls with Port 0 gives smtp on 587.
    const QByteArray url = QStringLiteral("%1://%2:%3")
                               .arg(settings.Security == TMailSecurity::Tls ? QStringLiteral("smtps") : QStringLiteral("smtp"),
                                    host)
                               .arg(port)
                               .toUtf8();
    const QByteArray from = "<" + sender.toUtf8() + ">";
    const QByteArray user = settings.User.toUtf8();
    QByteArray password = settings.Password.toUtf8();
    const QByteArray caFile = settings.CaFile.toLocal8Bit();
    // libcurl copies option strings but keeps only pointers to this list, the payload and the
    // error buffer, so these three must outlive easyPerform.
    curl_slist* rcpt = api->slistAppend(nullptr, ("<" + receiver.toUtf8() + ">").constData());
    char error[CURL_ERROR_SIZE] = {};

    api->easySetopt(curl, CURLOPT_URL, url.constData());
    api->easySetopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // CURLUSESSL_ALL makes the transfer fail when the server offers no TLS, instead of going on in
    // clear.
    api->easySetopt(curl, CURLOPT_USE_SSL, long(settings.Security == TMailSecurity::None ? CURLUSESSL_NONE : CURLUSESSL_ALL));
    if (!caFile.isEmpty())
        api->easySetopt(curl, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        api->easySetopt(curl, CURLOPT_USERNAME, user.constData());
        api->easySetopt(curl, CURLOPT_PASSWORD, password.constData());
    }
    api->easySetopt(curl, CURLOPT_MAIL_FROM, from.constData());
    api->easySetopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    api->easySetopt(curl, CURLOPT_UPLOAD, 1L);
    api->easySetopt(curl, CURLOPT_READFUNCTION, readPayload);
    api->easySetopt(curl, CURLOPT_READDATA, &payload);
    api->easySetopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(payload.data.size()));
    // libcurl reads these arguments as long, hence the casts. The minimum of 1 matters because 0
    // would select libcurl's default for connecting and no limit for the whole. A setting of 30
    // allows 30 seconds to connect and 60 in all.
    api->easySetopt(curl, CURLOPT_CONNECTTIMEOUT, long(qMax(1, settings.TimeoutSeconds)));
    api->easySetopt(curl, CURLOPT_TIMEOUT, long(qMax(1, settings.TimeoutSeconds) * 2));
    api->easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    api->easySetopt(curl, CURLOPT_ERRORBUFFER, error);

    const CURLcode rc = api->easyPerform(curl);
    api->slistFreeAll(rcpt);
    api->easyCleanup(curl);
    password.fill('\0');

    // The buffer can carry the server's reply, which codeOf looks at; when libcurl left it empty,
    // the general text for the code is used.
    const QString said = rc == CURLE_OK ? QString() : QString::fromUtf8(error[0] ? error : api->easyStrerror(rc)).trimmed();
    tell(said);
    return codeOf(rc, said);
}
