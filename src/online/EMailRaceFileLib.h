#pragma once
// E-mailing the race file through the maker's relay page "EmailFromSoftware.php": the checks of the window's
// fields, the relay's escaping and the body of the post.

#include <QString>

// Letters, digits and "!#$(),-./@[\]^`~*" stay; every other character becomes "#" + its code in upper-case
// hexadecimal (at least two digits). "%", "+", "&" and "=" are escaped too, so the form decoding leaves them as
// typed.
QString EmailMyEncode(const QString& text);
// The file's lines joined by CR LF (empty lines at the very start dropped, no CR LF after the last one).
QString EmailReadWholeFile(const QString& fileName);
// The error lines for the window's fields (each ended by CR); empty when the mail may be sent.
QString CheckEmailFields(const QString& to, const QString& from, const QString& subject);
QString EmailBody(const QString& to, const QString& from, const QString& fromName, const QString& subject,
                  const QString& body, const QString& fileName, const QString& fileText);
