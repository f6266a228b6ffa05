#pragma once
#include <QString>

namespace net {

// Result codes of host replies: "200" success, "-1" silence or transport failure, "-2" file
// not found, 1 to 41 the host's own errors.
class Code {
public:
    static inline const QString kSuccess = QStringLiteral("200");
    static inline const QString kTimeout = QStringLiteral("-1");
    static inline const QString kFileNotFound = QStringLiteral("-2");

    // The text key of a code's message: "request_error_1", "request_error_2", "error_" and the
    // code as received for 1..41, else "error_255".
    static QString messageKey(const QString& code);
    // The message in the language of the moment.
    static QString getMsgByCode(const QString& code);
};

} // namespace net
